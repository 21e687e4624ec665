// The reference oscillator dialog: the byte at 0x11C shown as one of four
// frequencies and written back as that item's code whenever the dialog closes.
#include "WidgetFixture.h"

#include "features/OSCForm.h"
#include "model/FrameData.h"
#include "platform/EditorWindow.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kova::test {
namespace {

// Drives the real modal dialog and checks what its closing leaves in the image byte. A test sets
// the byte, then hands withDialog a callback that inspects or works the open dialog and closes it.
// The stored result is checked after withDialog returns, because the write belongs to the closing.
// The image outlives each dialog, so a loop sets the byte again before every case.
class OSCFormTest : public WidgetFixture {
protected:
    // Opens the dialog as Setup > OSC Setup does and lets `act` work it; the
    // dialog must be closed when `act` returns.
    static void withDialog(const std::function<void(OSCForm *)> &act)
    {
        bool ran = false;
        // Queued before ShowOSCForm, since that call blocks in the dialog's own event loop; the
        // zero timer fires inside that loop, once the dialog is up.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<OSCForm *>(QApplication::activeModalWidget());
            // Returning here leaves `ran` false, so the check after ShowOSCForm fails as well.
            if (!d) {
                ADD_FAILURE() << "the dialog is not shown";
                return;
            }
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            ran = true;
            act(d);
            // A dialog left open by `act` would keep ShowOSCForm from returning and hang the run,
            // so it is closed here after the failure is recorded.
            if (d->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                d->close();
            }
        });
        ShowOSCForm();
        EXPECT_TRUE(ran);
    }
    static void closeWith(OSCForm *d) { QTest::mouseClick(d->closeButton(), Qt::LeftButton); }
};

TEST_F(OSCFormTest, EveryByteShowsItsItemAndClosingStoresThatItemsCode)
{
    // A byte between two codes shows the item of the nearest code at or below it: 0x54 is under
    // 0x55 and gives 12.8M, 0xA9 is under 0xAA and gives 13M. Closing then replaces it with that
    // item's code, even with nothing touched.
    const struct {
        int byte;
        const char *shown;
        int stored;
    } cases[] = {
        {0x55, "13M", 0x55},   {0xFF, "26M", 0xFF},   {0x00, "12.8M", 0x00}, {0x54, "12.8M", 0x00},
        {0xAA, "25.6M", 0xAA}, {0xFE, "25.6M", 0xAA}, {0x80, "13M", 0x55},   {0xA9, "13M", 0x55},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.byte);
        setImageByte(addr::OscValue, c.byte);
        withDialog([&](OSCForm *d) {
            EXPECT_EQ(d->list()->currentText(), QLatin1String(c.shown));
            closeWith(d);
        });
        EXPECT_EQ(imageByte(addr::OscValue), c.stored);
    }
}

TEST_F(OSCFormTest, TheChosenItemIsWrittenOnlyWhenTheDialogCloses)
{
    const int codes[] = {0x00, 0x55, 0xAA, 0xFF};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // 0x80 is none of the four codes, so each pass shows a real write, including i = 1, where
        // the item shown at opening is chosen again.
        setImageByte(addr::OscValue, 0x80);
        withDialog([&](OSCForm *d) {
            focus(d->list());
            // The dialog opens on index 1; three Ups reach the top of the four items from any
            // start, so i Downs then land on index i.
            for (int k = 0; k < 3; ++k)
                key(Qt::Key_Up);
            for (int k = 0; k < i; ++k)
                key(Qt::Key_Down);
            EXPECT_EQ(d->list()->currentIndex(), i);
            EXPECT_EQ(imageByte(addr::OscValue), 0x80); // not yet
            closeWith(d);
        });
        EXPECT_EQ(imageByte(addr::OscValue), codes[i]);
    }
}

TEST_F(OSCFormTest, TheCloseBoxAndEscStoreTheSelectionToo)
{
    const std::pair<const char *, std::function<void(OSCForm *)>> ways[] = {
        {"close box", [](OSCForm *d) { d->close(); }},
        {"Esc",
         [](OSCForm *d) {
             focus(d->list());
             key(Qt::Key_Escape);
         }},
    };
    for (const auto &[name, closeIt] : ways) {
        SCOPED_TRACE(name);
        // 0x10 opens as 12.8M, so 0xAA can only come from the selection made below.
        setImageByte(addr::OscValue, 0x10);
        withDialog([&](OSCForm *d) {
            d->list()->setCurrentIndex(2);
            closeIt(d);
        });
        EXPECT_EQ(imageByte(addr::OscValue), 0xAA);
    }
}

TEST_F(OSCFormTest, AnImageReplacedWhileTheDialogIsOpenIsNotWrittenOver)
{
    setImageByte(addr::OscValue, 0x55);
    withDialog([](OSCForm *d) {
        d->list()->setCurrentIndex(0);
        // The three values differ: 0x55 was loaded, index 0 would store 0x00, and 0xAA must
        // survive the closing.
        setImageByte(addr::OscValue, 0xAA); // a new image
        EditorWindow::NoteImageReplaced();
        closeWith(d);
    });
    EXPECT_EQ(imageByte(addr::OscValue), 0xAA);
}

TEST_F(OSCFormTest, ATypedTextThatIsNoItemKeepsTheByte)
{
    // Text matching no item leaves 0x80 as it is, not even turned into 0x55 as an untouched
    // closing would do. The match is case-sensitive, so "13m" fails, while a fully typed "25.6M"
    // counts as a choice.
    const struct {
        const char *typed;
        int stored;
    } cases[] = {{"14M", 0x80}, {"", 0x80}, {"13m", 0x80}, {"25.6M", 0xAA}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        setImageByte(addr::OscValue, 0x80);
        withDialog([&](OSCForm *d) {
            QLineEdit *edit = d->list()->lineEdit();
            edit->setFocus();
            edit->selectAll();
            // Empties the box explicitly, because keyClicks sends nothing for the "" case.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QLatin1String(c.typed));
            // Catches an inline completion that would change the typed text, such as "13m" into
            // "13M", before the closing reads it.
            EXPECT_EQ(d->list()->currentText(), QLatin1String(c.typed));
            closeWith(d);
        });
        EXPECT_EQ(imageByte(addr::OscValue), c.stored);
    }
}

TEST_F(OSCFormTest, CaptionsInBothLanguagesAndNoHelpNumber)
{
    const struct {
        bool chinese;
        const char *title;
        const char *close;
        const char *file;
    } cases[] = {{false, "OSC Setup", "&Close", "KOVA-215_e.chm"}, {true, "晶振设置", "关闭(&C)", "KOVA-215_c.chm"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        Language::setFlag(c.chinese);
        // Requests add up across passes; clearing them lets the size check below count this pass's
        // F1 alone.
        helpRequests.clear();
        setImageByte(addr::OscValue, 0x55);
        withDialog([&](OSCForm *d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(d->label()->text(), QString::fromUtf8(c.title));
            EXPECT_EQ(d->closeButton()->text(), QString::fromUtf8(c.close));
            QStringList items;
            for (int i = 0; i < d->list()->count(); ++i)
                items << d->list()->itemText(i);
            // The items stay the same in both languages, and their order is what the index-based
            // tests above rely on.
            EXPECT_EQ(items, QStringList({"12.8M", "13M", "25.6M", "26M"}));
            focus(d->list());
            key(Qt::Key_F1);
            closeWith(d);
        });
        // F1 finds no number in the dialog: the help file's start page.
        ASSERT_EQ(helpRequests.size(), 1u);
        EXPECT_EQ(helpRequests[0].contextId, 0);
        EXPECT_EQ(helpRequests[0].file, QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(c.file)));
    }
}

} // namespace
} // namespace kova::test
