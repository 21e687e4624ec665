// The FleetSig window inside the real main window: the hidden Edit > FleetSig
// opens it as Window entry 5, opening a data file unloads it, and the write
// check of the own fleet and ID is clear at start-up and after a file opens.
#include "ShellFixture.h"

#include "model/FrameData.h"
#include "signalling/FleetsigForm.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

namespace kova::test {
namespace {

using E = EditorId;

class FleetsigWiringTest : public ShellTest {
protected:
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    FleetsigForm *fleetsig() const { return qobject_cast<FleetsigForm *>(window->registry().window(E::FleetsigForm)); }
};

TEST_F(FleetsigWiringTest, HiddenEditFleetSigOpensEntryFiveAndOpeningAFileUnloadsIt)
{
    Checks().fleetOwnInvalid = true;
    MainWindow &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_FALSE(Checks().fleetOwnInvalid);
    const QString file = path(QStringLiteral("fleet.dat"));
    files = {file};
    action("MnuFileSaveAs")->trigger();

    QAction *edit = action("MnuEditFleetSig");
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->isVisible());
    edit->trigger();
    settle();
    ASSERT_TRUE(fleetsig());
    EXPECT_TRUE(fleetsig()->subWindow()->isVisible());
    EXPECT_TRUE(EditorOpen(E::FleetsigForm));
    EXPECT_TRUE(w.windowEntry(5)->isVisible());
    EXPECT_EQ(w.windowEntry(5)->text(), QStringLiteral(" FleetSig"));
    EXPECT_TRUE(w.windowEntry(5)->isChecked());

    // A fleet typed but not left when the file opens is committed first, so
    // Open asks whether to save it; not saved, it never reaches the image.
    QLineEdit *box = fleetsig()->fleetBox();
    box->setFocus();
    settle();
    QTest::keyClicks(box, QStringLiteral("150"));
    Checks().fleetOwnInvalid = true;
    answers = {MsgAnswer::No};
    files = {file};
    action("MnuFileOpen")->trigger();
    settle();
    EXPECT_FALSE(fleetsig());
    EXPECT_FALSE(EditorOpen(E::FleetsigForm));
    EXPECT_FALSE(w.windowEntry(5)->isVisible());
    EXPECT_EQ(Image().at(0x170), 0xFF);
    EXPECT_FALSE(Checks().fleetOwnInvalid);
}

} // namespace
} // namespace kova::test
