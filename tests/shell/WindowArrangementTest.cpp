// Window > Cascade with the program's own windows: they overlap from the top
// left of the client area, each at the size it was drawn, and come back at
// that size when Close All hid them and the Edit menu opens them again.
#include "ShellFixture.h"
#include "support/TestBytes.h"

#include "platform/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <map>

namespace kova::test {
namespace {

using E = EditorId;

// The windows the test opens besides the channel window, with their Edit
// commands; the embedded message window has a fixed border.
const std::pair<E, const char *> kOpened[] = {
    {E::OptionalForm, "MnuEditOptionalFeatures"},
    {E::ScanForm, "MnuEditScanInformation"},
    {E::KeyAssign, "MnuEditKeyAssignment"},
    {E::EmbedInfoForm, "MnuEditEmbeddedMessage"},
};

class WindowArrangementTest : public ShellTest {
protected:
    void run(const char *command)
    {
        action(command)->trigger();
        settle();
    }

    // The MDI child of the window `id`, which the test goes on to use.
    QMdiSubWindow *sub(E id) const
    {
        if (EditorWindow *w = window->registry().window(id); w && w->subWindow())
            return w->subWindow();
        return StandIn<QMdiSubWindow>("window " + std::to_string(static_cast<int>(id)) + " is not open");
    }

    // The windows on screen, from the back one to the front one.
    QList<QMdiSubWindow *> shownBackToFront() const
    {
        QList<QMdiSubWindow *> shown;
        for (QMdiSubWindow *s : window->mdiArea()->subWindowList(QMdiArea::StackingOrder))
            if (s->isVisible())
                shown.append(s);
        return shown;
    }

    // The program started and the other windows opened: each window's size
    // as it first came on screen.
    std::map<E, QSize> openAll()
    {
        startShown();
        std::map<E, QSize> drawn{{E::ChannelForm, sub(E::ChannelForm)->size()}};
        for (const auto &[id, command] : kOpened) {
            SCOPED_TRACE(command);
            run(command);
            drawn[id] = sub(id)->size();
        }
        return drawn;
    }

    void expectDrawnSizes(const std::map<E, QSize> &drawn)
    {
        for (const auto &[id, size] : drawn) {
            SCOPED_TRACE(static_cast<int>(id));
            EXPECT_TRUE(sub(id)->isVisible());
            EXPECT_EQ(sub(id)->size(), size);
        }
    }
};

TEST_F(WindowArrangementTest, CascadeOverlapsTheWindowsFromTheTopLeftAtTheirDrawnSizes)
{
    const std::map<E, QSize> drawn = openAll();
    // The channel window comes on screen as its layout was drawn.
    EXPECT_EQ(drawn.at(E::ChannelForm), QSize(TwipsToPixelsX(12000), TwipsToPixelsY(6500)));

    // Tiled (the windows take the tiles' sizes), one of them maximised, then cascaded.
    run("MnuWindowVertically");
    sub(E::ScanForm)->showMaximized();
    settle();
    ASSERT_TRUE(sub(E::ScanForm)->isMaximized());
    run("MnuWindowCascade");

    const QList<QMdiSubWindow *> shown = shownBackToFront();
    ASSERT_EQ(shown.size(), static_cast<int>(drawn.size()));
    expectDrawnSizes(drawn);
    const int step = shown[1]->x();
    EXPECT_GT(step, 0);
    for (int i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(shown[i]->isMaximized());
        EXPECT_EQ(shown[i]->pos(), QPoint(i * step, i * step));
        if (i > 0) {
            EXPECT_TRUE(shown[i]->geometry().intersects(shown[i - 1]->geometry()));
        }
    }
    // The order in front is kept: the active window is the front one.
    EXPECT_EQ(shown.back(), window->mdiArea()->activeSubWindow());

    // Hidden by Close All and opened again: as they were, at their drawn sizes.
    run("MnuWindowCloseAll");
    EXPECT_TRUE(shownBackToFront().isEmpty());
    run("MnuEditChannelInformation");
    for (const auto &[id, command] : kOpened)
        run(command);
    expectDrawnSizes(drawn);

    // Cascaded again, then hidden and shown again: still the drawn sizes.
    run("MnuWindowCascade");
    expectDrawnSizes(drawn);
    run("MnuWindowCloseAll");
    run("MnuEditChannelInformation");
    for (const auto &[id, command] : kOpened)
        run(command);
    expectDrawnSizes(drawn);
}

// In a client area too short for the whole cascade, the windows start again
// at the top left: every caption bar stays in sight.
TEST_F(WindowArrangementTest, ACascadeStartsAgainAtTheTopLeftBeforeACaptionBarLeavesTheArea)
{
    const std::map<E, QSize> drawn = openAll();
    QMdiArea *area = window->mdiArea();
    const int step = area->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub(E::ScanForm));
    // Room for three caption bars and a half.
    window->resize(window->width(), window->height() - area->viewport()->height() + step * 7 / 2);
    settle();
    ASSERT_LT(area->viewport()->height(), 4 * step);
    run("MnuWindowCascade");

    const QList<QMdiSubWindow *> shown = shownBackToFront();
    ASSERT_EQ(shown.size(), 5);
    const int expected[] = {0, 1, 2, 0, 1};
    for (int i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i]->pos(), QPoint(expected[i] * step, expected[i] * step));
    }
    expectDrawnSizes(drawn);
}

// Ctrl+F4 closes the active window (the channel window hides), and the
// window active before it becomes active and takes the keyboard: pressed
// once for each window, Ctrl+F4 leaves none on screen. The channel window,
// opened first, is brought in front of the others (it hides first) or left
// behind them (each closing window hands over to the one opened before it,
// not to the channel window).
class CtrlF4Test : public WindowArrangementTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CtrlF4Test, ClosesTheWindowsOneAfterAnother)
{
    openAll();
    if (GetParam())
        run("MnuWindowSub0"); // the channel window's Window-menu entry
    // The order in front is the order in which they were active.
    const QList<QMdiSubWindow *> opened = shownBackToFront();
    ASSERT_EQ(opened.size(), 5);
    ASSERT_EQ(opened.indexOf(sub(E::ChannelForm)), GetParam() ? 4 : 0);
    QList<QPointer<QMdiSubWindow>> left(opened.begin(), opened.end());
    while (!left.isEmpty()) {
        SCOPED_TRACE(left.size());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->mdiArea()->activeSubWindow() == left.back(); }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && left.back()->isAncestorOf(focus));
        QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
        settle();
        EXPECT_TRUE(!left.back() || left.back()->isHidden());
        left.removeLast();
        EXPECT_EQ(shownBackToFront().size(), left.size());
    }
}

INSTANTIATE_TEST_SUITE_P(ChannelWindowInFront, CtrlF4Test, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Yes" : "No"; });

} // namespace
} // namespace kova::test
