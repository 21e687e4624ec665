// The editor window frame: Window-menu marking, container fit, captions in
// the language of the load, unload with a reason, release, and twips.
#include "TestWindow.h"
#include "WidgetFixture.h"

#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace kova::test {
namespace {

using FrameTest = WidgetFixture;

TEST_F(FrameTest, TwipsFollowTheScreensLogicalDpi)
{
    // An inch has 1440 twips, so 96 dpi makes 15 twips a pixel and 1500 twips 100 pixels.
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15.0); // 96 dpi offscreen
    EXPECT_EQ(TwipsToPixelsX(1500), 100);
    EXPECT_EQ(TwipsToPixelsY(20), 1);
    EXPECT_EQ(PixelsToTwipsX(7), 105);
    // Sizes round to the nearest pixel: 11050 / 15 = 736.67 becomes 737, and 4420 / 15 = 294.67
    // becomes 295.
    EXPECT_EQ(TwipsRect(120, 75, 11050, 4420), QRect(8, 5, 737, 295));
}

// The dialog font comes from the narrow face's OpenType files, which load in
// half the time of its Type 1 ones at start-up.
TEST_F(FrameTest, TheDialogFontIsTheNarrowFacesOpenTypeFiles)
{
    // QFontInfo names the font actually found, not the one asked for, so a substituted face shows
    // up here.
    const QFontInfo info(DialogFont());
    EXPECT_EQ(info.family().toStdString(), "Nimbus Sans Narrow [UKWN]")
        << "the dialog font resolves to another face; the narrow face's OpenType files come with fonts-urw-base35";
}

TEST_F(FrameTest, AFontWiderThanTheLayoutsWidensThemHorizontallyOnly)
{
    const QFont program = QApplication::font();
    // The application font outlives this test, so a destructor puts it back even when the ASSERT
    // below returns early.
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{program};
    EXPECT_DOUBLE_EQ(LayoutScaleX(), 1.0); // the program's own font suits the layouts as drawn

    // DejaVu Sans 9 pt, Linux's usual sans: its letters average 7.4 pixels
    // against the layouts' 5.5. The widths below are that face's: where
    // fontconfig stands another face in for it, the test says which.
    QFont wide(QStringLiteral("DejaVu Sans"));
    wide.setPointSize(9);
    ASSERT_EQ(QFontInfo(wide).family().toStdString(), "DejaVu Sans")
        << "DejaVu Sans is not installed (fonts-dejavu-core); fontconfig gave the face above instead";
    QApplication::setFont(wide);
    // 7.4 / 5.5 is about 1.35, which stretches the plain 100 pixels to 135; heights stay unscaled.
    EXPECT_EQ(TwipsToPixelsX(1500), 135);
    EXPECT_EQ(TwipsToPixelsY(1500), 100);

    QApplication::setFont(program);
    EXPECT_EQ(TwipsToPixelsX(1500), 100);
}

TEST_F(FrameTest, ActivatingAWindowMarksItsOwnEntry)
{
    auto *scan = new TestWindow(EditorId::ScanForm);
    QMdiSubWindow *scanSub = showEditor(scan);
    auto *edit = new TestWindow(EditorId::ChannelEditForm);
    showEditor(edit);
    // Showing an editor also activates it, so both entries have been marked by now: 3 for the scan
    // window, then 8 for the channel editor.
    EXPECT_EQ(markedEntries, (std::vector<int>{3, 8}));
    activate(scanSub);
    EXPECT_EQ(markedEntries.back(), 3);
    EXPECT_EQ(scan->count("Form_Activate"), 2);
    auto *tree = new TestWindow(EditorId::TreeViewForm); // no entry of its own
    showEditor(tree);
    // Without an entry of its own the tree window is still activated, but the mark stays on the
    // last window that had one.
    EXPECT_EQ(markedEntries.back(), 3);
    EXPECT_EQ(tree->count("Form_Activate"), 1);
}

TEST_F(FrameTest, TheOuterSizeIsInTwipsAndTheContainerFillsTheClientArea)
{
    auto *w = new TestWindow;
    QMdiSubWindow *sub = showEditor(w);
    EXPECT_EQ(sub->size(), QSize(TwipsToPixelsX(7200), TwipsToPixelsY(4500)));
    // Repeats the container's arithmetic in twips, with its rounding: a client 300 pixels high is
    // 4500 twips, less 20 is 4480, or 299 pixels. A height of 20 twips or less gives 0 rather than
    // a negative size.
    auto expectedSize = [](QWidget *client, int margin) {
        const int h = PixelsToTwipsY(client->height());
        return QSize(TwipsToPixelsX(PixelsToTwipsX(client->width()) - margin), h > 20 ? TwipsToPixelsY(h - margin) : 0);
    };
    EXPECT_EQ(w->picTest->size(), expectedSize(w, 20));
    EXPECT_EQ(w->picTest->frameShape(), QFrame::Box);

    sub->showMaximized();
    settle();
    EXPECT_EQ(w->picTest->size(), expectedSize(w, 20));
    EXPECT_EQ(w->picTest->frameShape(), QFrame::NoFrame);
    sub->showNormal();
    settle();
    EXPECT_EQ(w->picTest->frameShape(), QFrame::Box);
    const QSize before = w->picTest->size();
    sub->showMinimized();
    settle();
    EXPECT_EQ(w->picTest->size(), before);

    // A window sized down to its caption bar gives its container no height.
    TestWindow top(EditorId::None);
    // This window stands on its own, outside the MDI area, so the test calls load itself. Its one
    // pixel of height is 15 twips, less than the margin of 20, which leaves the container nothing.
    top.load();
    top.resize(300, 1);
    top.show();
    settle();
    EXPECT_EQ(top.picTest->height(), 0);
}

TEST_F(FrameTest, NewChildrenCascadeFromTheTopLeftAndStayInSight)
{
    QMdiSubWindow *first = showEditor(new TestWindow(EditorId::ScanForm));
    QMdiSubWindow *second = showEditor(new TestWindow(EditorId::KeyAssign));
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_GT(second->pos().x(), 0);
    EXPECT_EQ(second->pos().x(), second->pos().y());
    const QRect room = mdiArea()->viewport()->rect();
    EXPECT_TRUE(room.contains(second->geometry())) << "the second window lies out of sight";
}

TEST_F(FrameTest, CaptionsStayInTheLanguageOfTheLoad)
{
    auto *english = new TestWindow(EditorId::ScanForm);
    showEditor(english);
    EXPECT_EQ(english->windowTitle(), "Own");
    // The flag changes while the window is open; its captions, even one asked for later, keep the
    // language noted at load.
    Language::setFlag(true);
    EXPECT_EQ(english->caption(85), "Off");
    EXPECT_FALSE(english->captionsChinese());
    auto *chinese = new TestWindow(EditorId::DTMFForm);
    showEditor(chinese);
    EXPECT_EQ(chinese->windowTitle(), QString::fromUtf8("自身"));
    EXPECT_EQ(english->windowTitle(), "Own");
}

TEST_F(FrameTest, CloseButtonUnloadsReportsAndReleasesTheWindow)
{
    // QPointer turns null when the window is deleted, which lets the test see the deletion without
    // touching freed memory.
    QPointer<TestWindow> w = new TestWindow(EditorId::KeyAssign);
    showEditor(w);
    focus(w->txtLevel);
    type("7");
    int unloads = 0;
    // The signal comes after Form_Unload and with the window already marked released, but before
    // the object is deleted, so the handler can still read it.
    QObject::connect(w, &EditorWindow::unloaded, [&](EditorId id) {
        ++unloads;
        EXPECT_EQ(id, EditorId::KeyAssign);
        EXPECT_EQ(w->count("Form_Unload"), 1);
        EXPECT_TRUE(w->isReleased());
    });
    click(w->cmdClose);
    EXPECT_EQ(unloads, 1);
    // The Close button records the editor twice for its one unload; the close box in the next test
    // records it once.
    EXPECT_EQ(closedEditors, (std::vector<EditorId>{EditorId::KeyAssign, EditorId::KeyAssign}));
    EXPECT_EQ(imageByte(TestWindow::LevelAddr), 7);
    EXPECT_FALSE(w); // released: deleted once the click is done
    EXPECT_TRUE(mdiArea()->subWindowList().isEmpty());

    // The next opening creates and loads a new window.
    setImageByte(TestWindow::LevelAddr, 3);
    auto *again = new TestWindow(EditorId::KeyAssign);
    showEditor(again);
    EXPECT_EQ(again->count("Form_Load"), 1);
    EXPECT_EQ(again->txtLevel->text(), "3");
}

TEST_F(FrameTest, TheCloseBoxUnloadsUnlessTheWindowKeepsItself)
{
    struct Keeper : TestWindow {
        Keeper() : TestWindow(EditorId::ChannelForm) {}
        bool Form_QueryUnload(UnloadReason reason) override
        {
            // Returning true keeps the window. Just the user's own close is refused, so an unload
            // for another reason still goes through.
            if (reason != UnloadReason::UserClose)
                return false;
            hide(); // the channel window only hides on its close box
            return true;
        }
    };
    auto *keeper = new Keeper;
    QMdiSubWindow *keeperSub = showEditor(keeper);
    keeperSub->close();
    settle();
    EXPECT_FALSE(keeper->isReleased());
    EXPECT_TRUE(closedEditors.empty());

    QPointer<TestWindow> w = new TestWindow(EditorId::EmbedInfoForm);
    QMdiSubWindow *sub = showEditor(w);
    sub->close();
    settle();
    EXPECT_FALSE(w);
    EXPECT_EQ(closedEditors, (std::vector<EditorId>{EditorId::EmbedInfoForm}));
}

TEST_F(FrameTest, AWindowNeverWritesItsValuesOverAReplacedImage)
{
    struct Case {
        const char *name;
        UnloadReason reason;
        bool replacedFirst;
        bool writes;
    };
    // Writing back is blocked either by the reason ImageReplaced itself or by an earlier
    // NoteImageReplaced, which holds even when the later reason would otherwise write.
    const Case cases[] = {
        {"saved", UnloadReason::Save, false, true},
        {"language change", UnloadReason::LanguageChange, false, true},
        {"image replaced", UnloadReason::ImageReplaced, false, false},
        {"image replaced, then a language change", UnloadReason::LanguageChange, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The byte is 4 at load and the field then says 9, so the byte afterwards shows whether
        // the unload wrote.
        setImageByte(TestWindow::LevelAddr, 4);
        QPointer<TestWindow> w = new TestWindow(EditorId::OptionalForm);
        showEditor(w);
        w->txtLevel->setText(QStringLiteral("9")); // typed, not yet left
        if (c.replacedFirst)
            EditorWindow::NoteImageReplaced();
        // In the third case this is still true: the notice clears it, while the reason takes
        // effect during the unload.
        EXPECT_EQ(w->mayWriteBack(), !c.replacedFirst);
        EXPECT_TRUE(w->unloadWindow(c.reason));
        EXPECT_EQ(w->unloadWrote, c.writes);
        EXPECT_EQ(imageByte(TestWindow::LevelAddr), c.writes ? 9 : 4);
        settle();
        EXPECT_FALSE(w);
    }
}

} // namespace
} // namespace kova::test
