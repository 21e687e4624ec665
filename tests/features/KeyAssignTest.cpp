// The key assignment window: PF1's function at 0x11D picked from a list and
// written when the list is left; PF2 (0x11E) never read or written.
#include "WidgetFixture.h"

#include "features/KeyAssign.h"
#include "model/ModelState.h"
#include "platform/Twips.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

namespace kova::test {
namespace {

constexpr int kPF1 = 0x11D;
constexpr int kPF2 = 0x11E;

class KeyAssignTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Both start codes have a list item, so loading has nothing to normalise. The PF1 value is
        // also what the first pass of the item test expects to find before its first write.
        setImageByte(kPF1, 0x0C);
        setImageByte(kPF2, 0x0A);
    }
    void open()
    {
        form = new KeyAssign;
        sub = showEditor(form);
    }
    void close()
    {
        // Closing deletes the form and the QPointer then reads null, so a second call does not
        // click a button that is gone.
        if (form)
            click(form->cmdClose);
        settle();
    }
    QComboBox *pf1() const { return form->cboKey[0]; }

    QPointer<KeyAssign> form;
    QPointer<QMdiSubWindow> sub;
};

struct Item {
    const char *english;
    const char *chinese;
    int code;
};
// In list order, which is not code order: the array index is the list index. The codes skip 0x08
// and 0x0B, so index 8 stands for 0x09 and index 10 for 0x0C.
const Item kItems[] = {
    {"None", "无", 0xFF},
    {"Power Switch", "功率切换", 0x01},
    {"Key Lock", "按键锁定", 0x02},
    {"Key Lock with Backup", "按键锁定及备份", 0x03},
    {"Monitor", "监听", 0x04},
    {"Monitor Momentary", "监听瞬时", 0x05},
    {"Scan", "扫描", 0x06},
    {"Scan+Temporary Delete", "扫描+暂时删除", 0x07},
    {"Squelch Off", "取消静噪", 0x09},
    {"Squelch Off Momentary", "瞬时取消静噪", 0x0A},
    {"Battery Prompt", "电池电量提示", 0x0C},
};

TEST_F(KeyAssignTest, EachItemIsWrittenWhenTheListIsLeftInBothLanguages)
{
    for (const bool chinese : {false, true}) {
        Language::setFlag(chinese);
        open();
        // The loop below indexes both the list and kItems up to 10, so a different count ends the
        // test first.
        ASSERT_EQ(pf1()->count(), 11);
        for (int i = 0; i < 11; ++i) {
            SCOPED_TRACE(kItems[i].english);
            EXPECT_EQ(pf1()->itemText(i), QString::fromUtf8(chinese ? kItems[i].chinese : kItems[i].english));
            focus(pf1());
            pf1()->setCurrentIndex(i);
            // Picking alone must not write. The byte still holds the previous item's code, or 0x0C
            // from the setup when i is 0; at i = 8 that is 0x07, and 0x09 only appears after the
            // Tab.
            EXPECT_EQ(imageByte(kPF1), i == 0 ? 0x0C : kItems[i - 1].code); // nothing before it is left
            pressTab();
            EXPECT_EQ(imageByte(kPF1), kItems[i].code);
        }
        // The arrow keys pick, leaving writes.
        focus(pf1());
        // The loop ended on index 10, so one step up selects index 9, Squelch Off Momentary, with
        // code 0x0A.
        key(Qt::Key_Up);
        pressEnter();
        EXPECT_EQ(focused(), form->cmdClose);
        EXPECT_EQ(imageByte(kPF1), 0x0A);
        close();
        EXPECT_EQ(imageByte(kPF1), 0x0A);
        EXPECT_EQ(imageByte(kPF2), 0x0A);
        // Puts the start value back for the second language, whose first item again expects 0x0C
        // before the list is left.
        setImageByte(kPF1, 0x0C);
    }
}

TEST_F(KeyAssignTest, LoadShowsTheStoredFunctionAndNormalisesCodesWithoutAnItem)
{
    struct Case {
        int stored;
        int shown; // list index
        int afterLoad;
        int afterLeave;
    };
    // A code without an item shows None and is replaced by 0xFF during loading, as with 0x08. Zero
    // is the exception: it also shows None but stays 0x00 until the list is left, and only then
    // becomes 0xFF.
    const Case cases[] = {
        {0x0C, 10, 0x0C, 0x0C}, {0xFF, 0, 0xFF, 0xFF}, {0x01, 1, 0x01, 0x01},
        {0x09, 8, 0x09, 0x09},  {0x08, 0, 0xFF, 0xFF}, {0x0B, 0, 0xFF, 0xFF},
        {0x0D, 0, 0xFF, 0xFF},  {0xFE, 0, 0xFF, 0xFF}, {0x00, 0, 0x00, 0xFF},
    };
    for (const Case &c : cases) {
        // Two of these PF2 codes have no item and one has. None may be normalised, unlike the same
        // codes in PF1.
        for (const int pf2 : {0x08, 0xFE, 0x0A}) {
            SCOPED_TRACE(c.stored);
            setImageByte(kPF1, c.stored);
            setImageByte(kPF2, pf2);
            // Copied after both bytes are set and before the window opens, so any difference found
            // later comes from loading.
            const FrameData before = Image();
            open();
            EXPECT_EQ(pf1()->currentIndex(), c.shown);
            EXPECT_EQ(imageByte(kPF1), c.afterLoad);
            FrameData expected = before;
            expected.set(kPF1, static_cast<uint8_t>(c.afterLoad));
            // Compares the whole image, so a stray write at any other address during loading fails
            // too.
            EXPECT_TRUE(Image() == expected);
            // The second list exists but stays hidden at its first entry, even when PF2 holds
            // 0x0A, which has an item.
            EXPECT_EQ(form->cboKey[1]->currentIndex(), 0);
            EXPECT_FALSE(form->cboKey[1]->isVisible());
            EXPECT_FALSE(form->lblKey[1]->isVisible());
            // Leaving without picking anything still writes the code of the shown item; this is
            // what turns 0x00 into 0xFF.
            focus(pf1());
            pressTab();
            EXPECT_EQ(imageByte(kPF1), c.afterLeave);
            close();
            EXPECT_EQ(imageByte(kPF2), pf2);
        }
    }
}

TEST_F(KeyAssignTest, FrameCaptionsPictureAndHelpInBothLanguages)
{
    struct Case {
        bool chinese;
        const char *title;
        const char *close;
        const char *file;
    };
    for (const Case c : {Case{false, "Key Assignment", "&Close", "KOVA-215_e.chm"},
                         Case{true, "键设定", "关闭(&C)", "KOVA-215_c.chm"}}) {
        SCOPED_TRACE(c.file);
        Language::setFlag(c.chinese);
        // Both records are emptied on each pass, so the checks below see only what this language's
        // window reported.
        helpRequests.clear();
        markedEntries.clear();
        open();
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->cmdClose->text(), QString::fromUtf8(c.close));
        EXPECT_EQ(form->lblKey[0]->text(), QStringLiteral("PF1"));
        EXPECT_FALSE(form->CmdHelp->isVisible());
        EXPECT_EQ(sub->size(), QSize(TwipsToPixelsX(4875), TwipsToPixelsY(3200)));
        EXPECT_EQ(markedEntries, std::vector<int>{2});
        // The focus starts in PF1's list, and the picture marks PF1.
        EXPECT_EQ(focused(), pf1());
        EXPECT_EQ(form->shownKey(), 0);
        EXPECT_FALSE(form->picKey->pixmap().isNull());
        EXPECT_EQ(unnamedControls(form), QStringList());
        // The list and the button carry different help ids, while the help file depends on the
        // language alone.
        for (const auto &[w, id] : {std::pair<QWidget *, int>{pf1(), 4301}, {form->cmdClose, 4300}}) {
            focus(w);
            key(Qt::Key_F1);
            ASSERT_FALSE(helpRequests.empty());
            EXPECT_EQ(helpRequests.back().contextId, id);
            EXPECT_EQ(helpRequests.back().file,
                      QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(c.file)));
        }
        EXPECT_EQ(form->shownKey(), 0); // a button leaves the picture as it is
        close();
        // The QPointer reads null once the form is deleted, so this shows that closing destroys
        // the window and does not just hide it.
        EXPECT_FALSE(form);
        EXPECT_EQ(closedEditors.back(), EditorId::KeyAssign);
    }
}

// The red of the marked key in a picture.
int redPixels(const QImage &picture)
{
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The comparison adds 1 or 0. The limits accept shades near pure red, so blended edge
            // pixels may or may not count; the test compares counts made with the same limits.
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    return red;
}

TEST_F(KeyAssignTest, ThePictureShowsTheWholeRadioAndTheMarkedKeyInsideItsBox)
{
    open();
    ASSERT_EQ(form->shownKey(), 0); // PF1, the only key shown
    // The picture fits the box, and every red pixel of the key drawn is on
    // the screen.
    const QPixmap picture = form->picKey->pixmap();
    EXPECT_TRUE(form->picKey->contentsRect().contains(QRect(QPoint(), picture.size())));
    const int drawn = redPixels(picture.toImage());
    // Without this lower bound, a picture with no red at all would pass the comparison below as 0
    // equal to 0.
    EXPECT_GT(drawn, 20);
    // Grabbing renders the label as displayed. Red pixels cut off by its edge would be missing
    // there and make the count smaller than in the pixmap.
    EXPECT_EQ(redPixels(form->picKey->grab().toImage()), drawn);
}

TEST_F(KeyAssignTest, AWindowWhoseImageWasReplacedWritesNothingOld)
{
    open();
    focus(pf1());
    // Leaves a pick pending: index 1 would write 0x01 when the list is left.
    pf1()->setCurrentIndex(1);
    FrameData replacement = Image();
    // Differs from both the setup's 0x0C and the pending 0x01, so a late write of either would be
    // noticed.
    replacement.set(kPF1, 0x04);
    ReplaceImage(replacement);
    // Has to come before the list is left, since this is what tells the open window that its
    // contents belong to the old image.
    EditorWindow::NoteImageReplaced();
    // Leaving the list runs its write-back while the window is still loaded.
    pressTab();
    // If the focus had stayed in the list, no write-back would have run and the next check would
    // prove nothing.
    ASSERT_NE(focused(), pf1());
    EXPECT_EQ(imageByte(kPF1), 0x04);
    form->unloadWindow(UnloadReason::ImageReplaced);
    settle();
    // Checked again because unloading is a second moment at which the pending pick could be
    // written.
    EXPECT_EQ(imageByte(kPF1), 0x04);
}

} // namespace
} // namespace kova::test
