// The tree view inside the real main window: View > Tree View, the nodes
// opening the real editor windows through the registry, the Window menu, the
// focus, Close All and a language change.
#include "ShellFixture.h"

#include "channels/ChannelForm.h"
#include "platform/TickClock.h"
#include "report/NodeTree.h"
#include "report/TreeViewForm.h"
#include "shell/LanguageForm.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace kova::test {
namespace {

using E = EditorId;

// Drives the tree view through the main window's own menu actions and mouse clicks, then compares
// what the editor registry, the open flags and the Window menu entries each say. A test starts the
// program, usually closes the channel window that start-up opens, shows the tree, and
// double-clicks nodes found by their key. The registry holds the window objects while EditorOpen
// holds separate flags, so both are checked. The helpers use the window and the tree without
// checking for null, so startShown() comes first and showTree() before any node is touched.
class TreeViewWiringTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        TickClock::setManual(50000); // a click and its double-click at the same moment
    }

    void TearDown() override
    {
        // The manual time is set through static calls, not on an object of this test, so it has to
        // be undone here or later tests would run with a stopped clock.
        TickClock::reset();
        ShellTest::TearDown();
    }

    // Looks the window up again on each call, so the result follows closing and reopening. It is
    // null when the registry has no such window, which tests use to check that the tree is gone.
    TreeViewForm *tree() const { return qobject_cast<TreeViewForm *>(window->registry().window(E::TreeViewForm)); }

    void showTree()
    {
        action("MnuViewTreeView")->trigger();
        settle();
        // A fatal assertion in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(tree());
    }

    // Walks all items, nested ones included, and compares the key stored under UserRole in column
    // 0. The visible text can't serve as the key because it changes with the language.
    QTreeWidgetItem *node(const char *key) const
    {
        for (QTreeWidgetItemIterator it(tree()->tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String(key))
                return *it;
        ADD_FAILURE() << "no node " << key;
        return nullptr;
    }

    // A click on the node, then the double-click.
    void doubleClickNode(const char *key)
    {
        QWidget *viewport = tree()->tree()->viewport();
        const QPoint at = tree()->tree()->visualItemRect(node(key)).center();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }

    // Both conditions are needed: a subwindow can be active while the keyboard focus is on another
    // of its children.
    bool treeHasFocus() const
    {
        return window->mdiArea()->activeSubWindow() == tree()->subWindow() &&
               QApplication::focusWidget() == tree()->tree();
    }

    // Asks the menu's action, which tells whether the menu is offered in the menu bar. The
    // visibility of the QMenu itself would only tell whether it is popped up.
    bool windowMenuVisible() const { return window->windowMenu()->menuAction()->isVisible(); }

    void closeChannelWindow()
    {
        auto *channels = qobject_cast<ChannelForm *>(window->registry().window(E::ChannelForm));
        ASSERT_TRUE(channels);
        QTest::mouseClick(channels->closeButton(), Qt::LeftButton);
        settle();
        ASSERT_FALSE(EditorOpen(E::ChannelForm));
    }
};

TEST_F(TreeViewWiringTest, EachNodeOpensTheWindowOfItsEditCommandAndTheTreeKeepsTheFocus)
{
    struct Row {
        const char *key;
        EditorId id;
        const char *edit;
        const char *entry;
    };
    const Row rows[] = {
        {"C1", E::ChannelForm, "MnuEditChannelInformation", " Channel Information [ Channel - 1 ]"},
        {"C2", E::OptionalForm, "MnuEditOptionalFeatures", " Optional Features"},
        {"C3", E::KeyAssign, "MnuEditKeyAssignment", " Key Assignment"},
        {"C4", E::ScanForm, "MnuEditScanInformation", " Scan Information"},
        {"C8", E::EmbedInfoForm, "MnuEditEmbeddedMessage", " Embedded Message"},
    };
    MainWindow &w = startShown();
    closeChannelWindow();
    showTree();
    EXPECT_TRUE(EditorOpen(E::TreeViewForm));
    EXPECT_EQ(window->mdiArea()->activeSubWindow(), tree()->subWindow());
    int opened = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        // Index of the window's entry in the Window menu, for example 0 for the channel window and
        // 3 for the scan window.
        const int k = WindowMenuEntry(row.id);
        doubleClickNode(row.key);
        EXPECT_TRUE(windowMenuVisible());
        EXPECT_TRUE(treeHasFocus());
        EditorWindow *opened_window = window->registry().window(row.id);
        if (!opened_window) {
            // A window this program does not have yet: its Edit command opens
            // nothing either, and nothing says it is open.
            EXPECT_FALSE(EditorOpen(row.id));
            EXPECT_FALSE(w.windowEntry(k)->isVisible());
            action(row.edit)->trigger();
            settle();
            EXPECT_FALSE(window->registry().window(row.id));
            continue;
        }
        ++opened;
        EXPECT_EQ(opened_window->editorId(), row.id);
        ASSERT_TRUE(opened_window->subWindow());
        EXPECT_TRUE(opened_window->subWindow()->isVisible());
        EXPECT_TRUE(EditorOpen(row.id));
        EXPECT_TRUE(w.windowEntry(k)->isVisible());
        EXPECT_EQ(w.windowEntry(k)->text(), QString::fromUtf8(row.entry));
        EXPECT_TRUE(w.windowEntry(k)->isChecked()); // the tree's activation unchecks nothing
        // Entries of windows opened by earlier rows are still visible but must have lost their
        // check mark: after C1 and then C4, entries 0 and 3 show and only 3 is checked. Hidden
        // entries are skipped.
        for (int j = 0; j < 9; ++j) {
            if (j != k && w.windowEntry(j)->isVisible()) {
                EXPECT_FALSE(w.windowEntry(j)->isChecked()) << j;
            }
        }
    }
    // The channel, scan and embedded message windows are there today.
    EXPECT_GE(opened, 3);
    // Every window opened from the tree stays open behind it.
    for (const Row &row : rows) {
        if (EditorWindow *open = window->registry().window(row.id)) {
            EXPECT_TRUE(open->subWindow()->isVisible()) << row.key;
        }
    }
}

TEST_F(TreeViewWiringTest, TheChannelEntryNamesTheCurrentChannelOnlyWhenTheTreeShowsItAgain)
{
    MainWindow &w = startShown();
    closeChannelWindow();
    ASSERT_FALSE(w.windowEntry(0)->isVisible());
    // Set while entry 0 is hidden, so the double-click has to show the entry and write its caption
    // with channel 3.
    ChannelEdit().curChannel = 3;
    showTree();
    doubleClickNode("C1");
    EXPECT_TRUE(w.windowEntry(0)->isVisible());
    EXPECT_TRUE(w.windowEntry(0)->isChecked());
    EXPECT_EQ(w.windowEntry(0)->text(), QStringLiteral(" Channel Information [ Channel - 3 ]"));
    EXPECT_TRUE(window->registry().window(E::ChannelForm)->subWindow()->isVisible());

    // Entry 0 still shown: the tree leaves its caption alone.
    ChannelEdit().curChannel = 5;
    doubleClickNode("C1");
    EXPECT_EQ(w.windowEntry(0)->text(), QStringLiteral(" Channel Information [ Channel - 3 ]"));
}

TEST_F(TreeViewWiringTest, TheRootShowsTheWindowMenuAndClosingTheTreeHidesItWhenNothingElseIsOpen)
{
    startShown();
    closeChannelWindow();
    EXPECT_FALSE(windowMenuVisible());
    showTree();
    EXPECT_FALSE(windowMenuVisible()); // View > Tree View leaves the menu alone
    EXPECT_EQ(tree()->tree()->topLevelItem(0)->text(0), QStringLiteral("KOVA-215 (UHF)")); // the default band
    // The root opens no editor, yet its double-click alone brings up the Window menu.
    doubleClickNode("R");
    EXPECT_TRUE(windowMenuVisible());
    EXPECT_TRUE(treeHasFocus());
    for (E id : {E::ChannelForm, E::ScanForm, E::EmbedInfoForm})
        EXPECT_FALSE(EditorOpen(id));

    QTest::mouseClick(tree()->closeButton(), Qt::LeftButton);
    settle();
    // Closing by the button removes the tree from the registry, unlike Close All, which only hides
    // it.
    EXPECT_FALSE(tree());
    EXPECT_FALSE(EditorOpen(E::TreeViewForm));
    EXPECT_FALSE(windowMenuVisible());

    // With another window open, the menu stays.
    showTree();
    // The scan window is the second open window that keeps the menu visible once the tree closes.
    doubleClickNode("C4");
    QTest::mouseClick(tree()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(tree());
    EXPECT_TRUE(EditorOpen(E::ScanForm));
    EXPECT_TRUE(windowMenuVisible());
}

TEST_F(TreeViewWiringTest, CloseAllHidesTheTreeWhichComesBackAsItWas)
{
    startShown();
    showTree();
    TreeViewForm *before = tree();
    // A single click makes C3 the current item without opening its window; this is the state
    // looked for after the tree returns.
    QTest::mouseClick(before->tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      before->tree()->visualItemRect(node("C3")).center());
    action("MnuWindowCloseAll")->trigger();
    settle();
    EXPECT_FALSE(before->subWindow()->isVisible());
    // The flag stays set although the tree is hidden, because the window still exists.
    EXPECT_TRUE(EditorOpen(E::TreeViewForm));
    EXPECT_FALSE(windowMenuVisible());

    showTree();
    // The same pointer shows that the command brought back the hidden window and did not build a
    // new one.
    EXPECT_EQ(tree(), before);
    EXPECT_TRUE(before->subWindow()->isVisible());
    EXPECT_EQ(before->tree()->currentItem(), node("C3"));
}

TEST_F(TreeViewWiringTest, ALanguageChangeUnloadsTheTreeAndTheReopenedTreeMatchesItsTexts)
{
    startShown();
    showTree();
    EXPECT_EQ(node("C4")->text(0), QStringLiteral(" Scan Information"));

    chooseLanguage(1);
    ASSERT_TRUE(Language::flag());
    // The offscreen platform gives the activation back to no window after a
    // modal dialog; the system would give it to the main window.
    window->activateWindow();
    // Without an active window no widget has the keyboard focus, and treeHasFocus() at the end
    // would fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_FALSE(tree());
    EXPECT_FALSE(EditorOpen(E::TreeViewForm));

    showTree();
    EXPECT_EQ(tree()->windowTitle(), QStringLiteral("树视图"));
    EXPECT_EQ(node("C1")->text(0), QStringLiteral(" 信道信息"));
    EXPECT_EQ(node("C4")->text(0), QStringLiteral(" 扫描信息"));
    doubleClickNode("C4");
    ASSERT_TRUE(window->registry().window(E::ScanForm));
    // The Window menu entry takes the translated caption too, the same text as the node's, leading
    // space included.
    EXPECT_EQ(window->windowEntry(3)->text(), QStringLiteral(" 扫描信息"));
    EXPECT_TRUE(treeHasFocus());
}

} // namespace
} // namespace kova::test
