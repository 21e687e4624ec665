// The DTMF window as a whole: pages and their tab stops, captions and help
// numbers in both languages, names for a screen reader, closing.
#include "DtmfFixture.h"

#include "resources/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <set>

namespace kova::test {
namespace {

// Checks what belongs to the window rather than to one field: where Tab goes on each page,
// captions and help requests, accessible names and closing. Where a test needs a certain image or
// language, it sets it before opening the window it checks. Stored codes of 123 let the focus
// leave txtIDCode and reach the stun type. The fixture holds the form in a QPointer, so a closed
// and deleted window reads as null.
class DtmfWindowTest : public DtmfFixture {
protected:
    // The controls Tab reaches, walking from `start` once round the window.
    std::set<QString> tabWalk(QWidget *start)
    {
        // A set drops order and repeats, so going round more than once in the fixed 30 steps does
        // no harm.
        std::set<QString> reached;
        focus(start);
        for (int i = 0; i < 30; ++i) {
            QWidget *w = focused();
            // The focus may sit on an unnamed inner widget, so this climbs to the nearest named
            // parent and counts that as the control reached.
            while (w && w->objectName().isEmpty())
                w = w->parentWidget();
            if (w)
                reached.insert(w->objectName());
            pressTab();
        }
        return reached;
    }
};

TEST_F(DtmfWindowTest, EachPageLetsTabReachItsOwnControlsOnly)
{
    open();
    EXPECT_EQ(form->tabs()->tab(), 0);
    // The lists are samples, and a control in neither list is not checked. The Close button is
    // expected from each page.
    const struct {
        int page;
        const char *start;
        std::vector<const char *> reached;
        std::vector<const char *> notReached;
    } cases[] = {
        {0,
         "txtDTMFSpeed",
         {"txtDTMFSpeed", "txtDCodeAssign", "chkDTMFSideTone", "cmdClose"},
         {"txtStunCode", "cboStunType", "msgAutodial", "txtIDCode"}},
        {1,
         "txtIDCode",
         {"txtIDCode", "cboTranspond", "txtStunCode", "cboStunType", "cmdClose"},
         {"msgAutodial", "txtDTMFSpeed"}},
        {2, "cmdClose", {"msgAutodial", "cmdClose"}, {"txtStunCode", "cboStunType", "txtIDCode"}},
    };
    setImageByte(0x1F0, '1'); // a stun code, so that the stun type takes the focus
    close();
    // The codes are set while the window is closed, and the form opened next shows them. The ID
    // code is filled too, so that Tab can get out of txtIDCode.
    Image().setRange(0x1F0, QByteArray("123"));
    Image().setRange(0x120, QByteArray("123"));
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        // tabWalk focuses its start directly and does not change the page, so the page has to be
        // shown first.
        showPage(c.page);
        const std::set<QString> reached = tabWalk(form->findChild<QWidget *>(QLatin1String(c.start)));
        for (const char *name : c.reached)
            EXPECT_TRUE(reached.count(name)) << name;
        for (const char *name : c.notReached)
            EXPECT_FALSE(reached.count(name)) << name;
        // Besides the walk, the tab stop flags themselves must follow the page: the stun controls
        // are stops on page 1 only, the grid on page 2 only.
        EXPECT_EQ(TabStop(control("txtStunCode")), c.page == 1);
        EXPECT_EQ(TabStop(control("cboStunType")), c.page == 1);
        EXPECT_EQ(TabStop(grid()), c.page == 2);
    }
}

TEST_F(DtmfWindowTest, EnterOnTheTabStripMovesOnWithoutChangingThePage)
{
    Image().setRange(0x120, QByteArray("123")); // an ID code that may be left
    open();
    showPage(1);
    QTabBar *bar = form->tabs()->tabBar();
    focus(bar);
    // Without the focus on the strip, Enter would go to another control and the checks below would
    // say nothing about the strip.
    ASSERT_EQ(focused(), bar);
    pressEnter();
    EXPECT_EQ(focused(), control("txtIDCode")); // the page's first control
    EXPECT_EQ(form->tabs()->tab(), 1);
    // The arrow keys on the strip change the page.
    focus(bar);
    key(Qt::Key_Right);
    EXPECT_EQ(form->tabs()->tab(), 2);
}

TEST_F(DtmfWindowTest, CaptionsListsAndHelpNumbersInBothLanguages)
{
    struct Case {
        bool chinese;
        std::vector<std::pair<const char *, const char *>> texts; // control, caption
        const char *title;
        const char *pages[3];
        const char *dcode;
        const char *callAlert[3];
        const char *file;
    };
    const Case cases[] = {
        {false,
         {{"lblDTMFSpeed", "DTMF Speed [digit/s]"},
          {"lblFstDigitTime", "First Digit Time [ms]"},
          {"lblFstDigitDelay", "First Digit Delay [ms]"},
          {"lblTone", "* and # Tone [ms]"},
          {"lblDCodeAssign", "D Code Assignment"},
          {"chkDTMFSideTone", "DTMF Side Tone"},
          {"lblIDCode", "ID Code"},
          {"lblGroupCode", "Group Code"},
          {"lblAutoResetTimer", "Auto Reset Timer [s]"},
          {"lblCallAlert", "Call Alert"},
          {"lblTranspond", "Transpond"},
          {"chkClear", "Clear to Transpond"},
          {"lblStunCode", "Stun Code"},
          {"lblStunType", "Stun Type"},
          {"cmdClose", "&Close"}},
         "DTMF",
         {"Encode", "Decode", "Autodial Memory"},
         "D Code",
         {"Off", "Normal", "Continuous"},
         "KOVA-215_e.chm"},
        {true,
         {{"lblDTMFSpeed", "DTMF速率[数字/秒]"},
          {"lblFstDigitTime", "首位数码时间[毫秒]"},
          {"lblFstDigitDelay", "首位数码延迟[毫秒]"},
          {"lblTone", "*和#音[毫秒]"},
          {"lblDCodeAssign", "D键设定"},
          {"chkDTMFSideTone", "DTMF侧音"},
          {"lblIDCode", "ID码"},
          {"lblGroupCode", "组呼码"},
          {"lblAutoResetTimer", "自动复位定时器[秒]"},
          {"lblCallAlert", "呼叫告警"},
          {"lblTranspond", "自动应答"},
          {"chkClear", "清除自动应答"},
          {"lblStunCode", "遥毙码"},
          {"lblStunType", "遥毙类型"},
          {"cmdClose", "关闭(&C)"}},
         "DTMF(双音多频)",
         {"编码", "解码", "自动拨号存储器"},
         "D 码",
         {"关", "常规", "连续"},
         "KOVA-215_c.chm"},
    };
    // Each field's help number, in tab order.
    const std::pair<const char *, int> helps[] = {
        {"txtDTMFSpeed", 4501},      {"txtFstDigitTime", 4502}, {"txtFstDigitDelay", 4503}, {"txtTone", 4504},
        {"txtDCodeAssign", 4505},    {"chkDTMFSideTone", 4506}, {"txtIDCode", 4507},        {"cboGroupCode", 4508},
        {"txtAutoResetTimer", 4509}, {"cboCallAlert", 4510},    {"cboTranspond", 4511},     {"chkClear", 4512},
        {"txtStunCode", 4513},       {"cboStunType", 4514},     {"msgAutodial", 4515},      {"cmdClose", 4500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Language::setFlag(c.chinese);
        // Both languages start from the same blank image. The 0xFF this leaves at 0x114 makes the
        // D code field show its default text, which is checked below.
        Image().fill(0xFF);
        Image().setRange(0x1F0, QByteArray("123")); // the stun type takes the focus
        Image().setRange(0x120, QByteArray("123")); // the ID code can be left
        open();
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        for (const auto &[name, text] : c.texts) {
            QWidget *w = control(name);
            QString shown;
            // A control that is neither a label nor a button leaves the text empty and fails the
            // comparison. Button texts are compared with their & mnemonic included.
            if (auto *label = qobject_cast<QLabel *>(w))
                shown = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                shown = button->text();
            EXPECT_EQ(shown, QString::fromUtf8(text)) << name;
        }
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(form->tabs()->tabText(p), QString::fromUtf8(c.pages[p]));
        // The frame title and the stun type below are expected in English in both languages, so
        // they have no place in the table.
        EXPECT_EQ(form->stunFrame()->title(), "Stun");
        EXPECT_EQ(box("txtDCodeAssign")->text(), QString::fromUtf8(c.dcode));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list("cboCallAlert")->itemText(i), QString::fromUtf8(c.callAlert[i]));
        EXPECT_EQ(list("cboStunType")->itemText(1), "TX/RX Inhibit");
        EXPECT_EQ(grid()->text(0, 1), QString::fromUtf8(c.pages[2]));
        // Check boxes do not count here, because QCheckBox is not a QPushButton.
        EXPECT_EQ(form->findChildren<QPushButton *>().size(), 1); // no Help button

        // Drops the requests of the previous language, so that request i belongs to entry i;
        // otherwise the second pass would find 32 instead of 16.
        helpRequests.clear();
        for (const auto &[name, id] : helps) {
            // focusOn switches to the page that holds the control, so one list can run across the
            // pages.
            focusOn(control(name));
            key(Qt::Key_F1);
        }
        // A wrong count ends the test here, because the loop below indexes helpRequests by the
        // length of the table.
        ASSERT_EQ(helpRequests.size(), std::size(helps));
        for (size_t i = 0; i < std::size(helps); ++i) {
            EXPECT_EQ(helpRequests[i].contextId, helps[i].second) << helps[i].first;
            EXPECT_EQ(helpRequests[i].file, QDir(QCoreApplication::applicationDirPath()).filePath(c.file));
        }
        close();
    }
}

TEST_F(DtmfWindowTest, EveryControlTheUserCanReachHasAName)
{
    for (bool chinese : {false, true}) {
        Language::setFlag(chinese);
        open();
        for (int page = 0; page < 3; ++page) {
            showPage(page);
            EXPECT_EQ(unnamedControls(form), QStringList()) << page;
        }
        // The loop above ends on page 2, which holds the grid. Enter opens the cell editor, so the
        // names are checked again with it visible, and its own name must match the column header.
        focus(grid());
        pressEnter();
        ASSERT_TRUE(editor()->isVisible());
        EXPECT_EQ(unnamedControls(form), QStringList());
        EXPECT_EQ(editor()->accessibleName(), grid()->text(0, 1));
        close();
    }
}

TEST_F(DtmfWindowTest, TheCloseButtonClosesTheWindowWithoutWriting)
{
    open();
    const QByteArray before = Image().bytes();
    // Speed 15 is position 3, the byte expected after closing.
    enter(box("txtDTMFSpeed"), "15");
    EXPECT_EQ(markedEntries.back(), 4);
    click(form->closeButton());
    settle();
    EXPECT_FALSE(form);
    ASSERT_FALSE(closedEditors.empty());
    EXPECT_EQ(closedEditors.back(), EditorId::DTMFForm);
    // The close button took the focus first: the speed was left and stored.
    EXPECT_EQ(Image().at(0x110), 3);
    // Puts the one byte that was meant to change back to 0xFF, so that the comparison shows
    // nothing else in the image was written.
    Image().set(0x110, 0xFF);
    EXPECT_EQ(Image().bytes(), before);
}

} // namespace
} // namespace kova::test
