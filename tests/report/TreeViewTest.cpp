// The tree view on its own: its nodes, the double-click rule with the time
// set by hand, Enter, the root, the focus after an opening, Close and Help.
// The windows it opens are stand-ins shown by the open hook.
#include "WidgetFixture.h"

#include "model/FrameData.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/EditorWindow.h"
#include "platform/TickClock.h"
#include "report/NodeTree.h"
#include "report/TreeViewForm.h"
#include "resources/StringTable.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <map>

namespace kova::test {
namespace {

using E = EditorId;

// The fixture replaces the two hooks through which the tree acts on the rest of the program, so a
// test sees what was opened in `opened` and how often the Window menu was shown in
// `windowMenuShown`. Time stands still unless a test calls advance().
class TreeViewTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // With the clock set by hand the distance between a click and a double-click is exact to
        // the millisecond, however slowly the test runs.
        TickClock::setManual(kStart);
        Image().set(addr::BandCode, 0x33);
        // The registry's part: the window of the node shown in the MDI area.
        Hooks().openEditorWindow = [this](EditorId id) {
            opened.push_back(id);
            // A reference into the map: a new id starts as a null pointer, the window is created
            // once, and a second opening shows the same window again.
            EditorWindow *&w = stands[id];
            if (!w)
                w = new EditorWindow(id);
            w->showInMdi(mdiArea());
        };
        Hooks().showWindowMenu = [this] { ++windowMenuShown; };
    }

    void TearDown() override
    {
        // The clock is global too and must run by itself again for the tests that follow.
        TickClock::reset();
        WidgetFixture::TearDown();
    }

    // Must be called again after each unload, since closing destroys the form and leaves `tree`
    // and `sub` pointing at nothing usable.
    TreeViewForm *openTree()
    {
        tree = new TreeViewForm;
        sub = showEditor(tree);
        return tree;
    }

    // Finds a node by the key kept in its user data, not by its text, so it works in both
    // languages. An unknown key is reported as a failure and gives null.
    QTreeWidgetItem *node(const char *key) const
    {
        for (QTreeWidgetItemIterator it(tree->tree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String(key))
                return *it;
        ADD_FAILURE() << "no node " << key;
        return nullptr;
    }

    // The rectangle is in coordinates of the viewport, which is why the clicks go to the viewport
    // and not to the tree widget itself.
    QPoint centre(const char *key) const { return tree->tree()->visualItemRect(node(key)).center(); }

    void clickNode(const char *key) { click(tree->tree()->viewport(), centre(key)); }

    // The double-click the system reports, at `pos` of the tree (its empty
    // part below the nodes when none is given).
    void doubleClick(QPoint pos = QPoint())
    {
        QWidget *viewport = tree->tree()->viewport();
        // A default QPoint is (0, 0), so that corner cannot be asked for as a position of its own;
        // it would be moved to the empty part.
        if (pos.isNull())
            pos = QPoint(viewport->width() / 2, viewport->height() - 4);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, pos);
        settle();
    }

    static void advance(qint64 ms) { TickClock::setManual(TickClock::now() + ms); }

    // Both conditions are needed: the tree's window must be the active one in the MDI area, and
    // inside it the tree, not a button, must hold the keyboard focus.
    bool treeHasFocus() const { return mdiArea()->activeSubWindow() == sub && focused() == tree->tree(); }

    static constexpr qint64 kStart = 100000;
    TreeViewForm *tree = nullptr;
    QMdiSubWindow *sub = nullptr;
    std::vector<EditorId> opened;
    std::map<EditorId, EditorWindow *> stands;
    int windowMenuShown = 0;
};

TEST_F(TreeViewTest, TheRootNamesTheBandAndTheNodesAreInTheLanguageOfTheLoad)
{
    struct Case {
        int band;
        bool chinese;
        const char *root;
        QStringList children;
        const char *title;
    };
    const QStringList english = {QStringLiteral(" Channel Information"), QStringLiteral(" Optional Features"),
                                 QStringLiteral(" Key Assignment"), QStringLiteral(" Scan Information"),
                                 QStringLiteral(" Embedded Message")};
    const QStringList chinese = {QStringLiteral(" 信道信息"), QStringLiteral(" 可选功能"), QStringLiteral(" 键设定"),
                                 QStringLiteral(" 扫描信息"), QStringLiteral(" 嵌入信息")};
    // The band codes 0x09 and 0x0A sit on either side of the limit between VHF and UHF. The band
    // part of the root is the same in both languages.
    const Case cases[] = {
        {0x00, false, "KOVA-215 (VHF)", english, "Tree View"}, {0x09, false, "KOVA-215 (VHF)", english, "Tree View"},
        {0x0A, true, "KOVA-215 (UHF)", chinese, "树视图"},     {0x33, false, "KOVA-215 (UHF)", english, "Tree View"},
        {0xFF, true, "KOVA-215 (UHF)", chinese, "树视图"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.band);
        Image().set(addr::BandCode, c.band);
        Language::setFlag(c.chinese);
        openTree();
        ASSERT_EQ(tree->tree()->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->tree()->topLevelItem(0);
        EXPECT_EQ(root->text(0), QString::fromUtf8(c.root));
        QStringList children;
        QStringList keys;
        for (int i = 0; i < root->childCount(); ++i) {
            children << root->child(i)->text(0);
            keys << root->child(i)->data(0, Qt::UserRole).toString();
        }
        EXPECT_EQ(children, c.children);
        // The keys follow no unbroken count: the fifth node is C8. They decide which window opens,
        // so the order and the values both matter.
        EXPECT_EQ(keys, QStringList({"C1", "C2", "C3", "C4", "C8"}));
        EXPECT_TRUE(root->isExpanded());
        EXPECT_EQ(tree->tree()->currentItem(), root);
        EXPECT_EQ(tree->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(tree->closeButton()->text(), c.chinese ? QStringLiteral("关闭(&C)") : QStringLiteral("&Close"));
        EXPECT_EQ(tree->helpButton()->text(), c.chinese ? QStringLiteral("帮助(&H)") : QStringLiteral("&Help"));
        // A band change after the load leaves the root as it was.
        Image().set(addr::BandCode, c.band < 0x0A ? 0x33 : 0x01);
        EXPECT_EQ(root->text(0), QString::fromUtf8(c.root));
        EXPECT_EQ(unnamedControls(tree), QStringList());
        tree->unloadWindow(UnloadReason::UserClose);
        settle();
    }
}

TEST_F(TreeViewTest, ADoubleClickActsOnlyWithinFiveHundredMillisecondsOfTheLastNodeClick)
{
    struct Case {
        qint64 after;
        bool opens;
    };
    // 499 ms still opens the window and 500 ms no longer does: the limit itself is outside. The
    // cases share one running clock, as only the distance from the click counts.
    for (const Case c : {Case{0, true}, Case{499, true}, Case{500, false}, Case{501, false}, Case{60000, false}}) {
        SCOPED_TRACE(c.after);
        openTree();
        opened.clear();
        clickNode("C4");
        advance(c.after);
        doubleClick(centre("C4"));
        EXPECT_EQ(opened, c.opens ? std::vector<EditorId>{E::ScanForm} : std::vector<EditorId>{});
        tree->unloadWindow(UnloadReason::UserClose);
        settle();
    }
}

TEST_F(TreeViewTest, EveryNodeClickRestartsTheTimeAndASecondDoubleClickOfTheSameClickActsAgain)
{
    openTree();
    clickNode("C2");
    advance(400);
    clickNode("C3");
    // Only the click on C3 counts, so this is 400 ms and opens. The next double-click comes at 499
    // ms and opens again, since the first used nothing up. The last comes at 500 ms and does
    // nothing; had a double-click restarted the time, it would be only 1 ms old and would open a
    // third window.
    advance(400); // 800 ms after the first click, 400 after the last
    doubleClick(centre("C3"));
    advance(99);
    doubleClick(centre("C3"));
    advance(1);
    doubleClick(centre("C3")); // 500 ms after the last click
    EXPECT_EQ(opened, (std::vector<EditorId>{E::KeyAssign, E::KeyAssign}));
}

TEST_F(TreeViewTest, ADoubleClickBeforeAnyNodeClickDoesNothingEvenRightAfterTheLoad)
{
    openTree();
    // Makes C8 the current node without a mouse click. The selection alone must not arm the
    // double-click.
    tree->tree()->setCurrentItem(node("C8"));
    doubleClick(centre("C8"));
    advance(1);
    doubleClick();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(windowMenuShown, 0);
}

TEST_F(TreeViewTest, ADoubleClickOnTheEmptyPartOpensTheSelectedNode)
{
    openTree();
    clickNode("C1");
    advance(300);
    doubleClick();
    EXPECT_EQ(opened, std::vector<EditorId>{E::ChannelForm});
}

TEST_F(TreeViewTest, EnterOpensTheNodeChosenWithTheArrowKeysWhichIsNoClick)
{
    openTree();
    focus(tree->tree());
    // The root is current after the load, so four steps down pass C1, C2 and C3 and stop at C4.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Down);
    ASSERT_EQ(tree->tree()->currentItem(), node("C4"));
    pressEnter();
    EXPECT_EQ(opened, std::vector<EditorId>{E::ScanForm});
    EXPECT_EQ(windowMenuShown, 1);
    // The arrows clicked nothing: a double-click still does nothing.
    doubleClick(centre("C4"));
    EXPECT_EQ(opened.size(), 1u);
    // No new focus() call is needed, because the tree took the focus back after the opening. One
    // step down from C4 is C8.
    key(Qt::Key_Down);
    key(Qt::Key_Enter); // the keypad's Enter as well
    EXPECT_EQ(opened, (std::vector<EditorId>{E::ScanForm, E::EmbedInfoForm}));
}

TEST_F(TreeViewTest, TheRootOpensNothingButShowsTheWindowMenuAndKeepsTheFocus)
{
    openTree();
    focus(tree->tree());
    pressEnter();
    clickNode("R");
    doubleClick(centre("R"));
    EXPECT_TRUE(opened.empty());
    // One for Enter and one for the double-click; the single click on the root shows no menu.
    EXPECT_EQ(windowMenuShown, 2);
    EXPECT_TRUE(treeHasFocus());
}

TEST_F(TreeViewTest, TheTreeTakesTheFocusBackFromTheWindowItOpensWithoutMarkingAnEntry)
{
    openTree();
    clickNode("C8");
    doubleClick(centre("C8"));
    settle();
    ASSERT_EQ(opened, std::vector<EditorId>{E::EmbedInfoForm});
    EditorWindow *message = stands[E::EmbedInfoForm];
    ASSERT_TRUE(message->subWindow());
    EXPECT_TRUE(message->subWindow()->isVisible());
    EXPECT_TRUE(treeHasFocus());
    // The opened window marked its entry when it became active; the tree's
    // activation marks none.
    EXPECT_EQ(markedEntries, std::vector<int>{7});

    // Opening it again while it is open behind the tree: the tree stays in front.
    focus(tree->tree());
    pressEnter();
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(treeHasFocus());
}

TEST_F(TreeViewTest, CloseReportsTheWindowClosedAndHelpOpensItsPageInTheLanguage)
{
    Language::setFlag(true);
    openTree();
    click(tree->helpButton());
    // The form was loaded in Chinese and stays open, yet the second request must name the English
    // file: Help reads the language at the click, unlike the node texts, which are fixed at the
    // load.
    Language::setFlag(false);
    click(tree->helpButton());
    ASSERT_EQ(helpRequests.size(), 2u);
    EXPECT_TRUE(helpRequests[0].file.endsWith(QStringLiteral("/KOVA-215_c.chm")));
    EXPECT_TRUE(helpRequests[1].file.endsWith(QStringLiteral("/KOVA-215_e.chm")));
    for (const HelpRequest &r : helpRequests)
        EXPECT_EQ(r.topic, QStringLiteral("treeview.htm"));

    // A QPointer turns null when its object is destroyed, so it shows whether Close really deleted
    // the form; the plain `tree` pointer could not tell.
    QPointer<TreeViewForm> closing = tree;
    click(tree->closeButton());
    EXPECT_FALSE(closing);
    // One click on Close is expected to report the tree's id twice.
    EXPECT_EQ(closedEditors, (std::vector<EditorId>{E::TreeViewForm, E::TreeViewForm}));
    EXPECT_TRUE(opened.empty());
}

} // namespace
} // namespace kova::test
