// The DTMF window inside the real main window: the hidden Edit > DTMF command
// opens it as Window-menu entry 4.
#include "ShellFixture.h"

#include "platform/TabControl.h"
#include "signalling/DTMFForm.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace kova::test {
namespace {

using E = EditorId;

// Runs one round of opening and closing in the real main window: the hidden command is triggered,
// the form is looked up in the registry, and the Close button must clear the registry, the open
// state and the menu entry again.
class DtmfWiringTest : public ShellTest {
protected:
    // processEvents alone can leave deferred deletions waiting, so they are sent explicitly; the
    // rounds repeat because handling one event may post others.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // Looked up afresh on each call, so it gives null once the window has closed.
    DTMFForm *dtmf() const { return qobject_cast<DTMFForm *>(window->registry().window(E::DTMFForm)); }
};

TEST_F(DtmfWiringTest, TheHiddenEditDtmfCommandOpensEntryFourAndCloseHidesIt)
{
    MainWindow &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    settle();
    QAction *command = action("MnuEditDTMF");
    ASSERT_TRUE(command);
    EXPECT_FALSE(command->isVisible());
    command->trigger();
    settle();
    ASSERT_TRUE(dtmf());
    EXPECT_TRUE(dtmf()->subWindow()->isVisible());
    EXPECT_TRUE(EditorOpen(E::DTMFForm));
    EXPECT_TRUE(w.windowEntry(4)->isVisible());
    EXPECT_TRUE(w.windowEntry(4)->isChecked());
    EXPECT_EQ(dtmf()->tabs()->tab(), 0);

    QTest::mouseClick(dtmf()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(dtmf());
    EXPECT_FALSE(EditorOpen(E::DTMFForm));
    EXPECT_FALSE(w.windowEntry(4)->isVisible());
}

} // namespace
} // namespace kova::test
