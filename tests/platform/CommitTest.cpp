// Leaving a field commits it once, by any way the focus moves inside the
// window; deactivating the window, menus and message boxes commit nothing;
// a refusing validate keeps the focus and swallows the key or click.
#include "TestWindow.h"
#include "WidgetFixture.h"

#include "platform/FieldTable.h"
#include "platform/Grid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace kova::test {
namespace {

using Writes = std::vector<std::pair<int, int>>;

class CommitTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        setImageByte(TestWindow::CodeAddr + 0, '5');
        setImageByte(TestWindow::CodeAddr + 1, '6');
        setImageByte(TestWindow::CodeAddr + 2, '7');
        setImageByte(TestWindow::CodeAddr + 3, '8');
        window = new TestWindow;
        sub = showEditor(window);
        focus(window->txtLevel);
        window->writes.clear();
        window->order.clear();
        window->calls.clear();
    }

    Writes levelWrites() const
    {
        Writes w;
        for (const auto &p : window->writes)
            if (p.first == TestWindow::LevelAddr)
                w.push_back(p);
        return w;
    }

    QPointer<TestWindow> window;
    QMdiSubWindow *sub = nullptr;
};

TEST_F(CommitTest, TabEnterClickAndProgramLeaveAFieldOnceEach)
{
    struct Case {
        const char *name;
        std::function<void(TestWindow *)> leave;
        std::function<QWidget *(TestWindow *)> landsOn; // none: anywhere else
    };
    const Case cases[] = {
        {"Tab", [](TestWindow *) { pressTab(); }, [](TestWindow *w) { return w->txtCode; }},
        {"Enter", [](TestWindow *) { pressEnter(); }, [](TestWindow *w) { return w->txtCode; }},
        {"click", [](TestWindow *w) { click(w->txtName); }, [](TestWindow *w) { return w->txtName; }},
        {"program", [](TestWindow *w) { w->fields().setFocus(w->txtName); }, [](TestWindow *w) { return w->txtName; }},
        {"Shift+Tab", [](TestWindow *) { pressBacktab(); }, [](TestWindow *) { return nullptr; }},
    };
    int digit = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        focus(window->txtLevel);
        window->writes.clear();
        window->calls.clear();
        window->order.clear();
        type(QString::number(digit)); // replaces the selected text
        c.leave(window);
        if (QWidget *expected = c.landsOn(window))
            EXPECT_EQ(focused(), expected);
        else
            EXPECT_NE(focused(), window->txtLevel);
        EXPECT_EQ(levelWrites(), (Writes{{TestWindow::LevelAddr, digit}}));
        EXPECT_EQ(imageByte(TestWindow::LevelAddr), digit);
        EXPECT_EQ(window->count("txtLevel_Validate"), 1);
        EXPECT_EQ(window->count("txtLevel_LostFocus"), 1);
        ASSERT_GE(window->order.size(), 2u);
        EXPECT_EQ(window->order[0], "txtLevel_Validate");
        EXPECT_EQ(window->order[1], "txtLevel_LostFocus");
        ++digit;
    }
}

TEST_F(CommitTest, WriteBackRunsValidateThenLostFocusWithTheSameBytes)
{
    focus(window->txtBack);
    window->calls.clear();
    window->writes.clear();
    type(QStringLiteral("42"));
    pressTab();
    EXPECT_EQ(window->count("txtBack_WriteBack"), 2);
    EXPECT_EQ(window->writes, (Writes{{TestWindow::BackAddr, 42}, {TestWindow::BackAddr, 42}}));
}

TEST_F(CommitTest, OtherWindowsMenusAndMessageBoxesCommitNothing)
{
    auto *other = new TestWindow(EditorId::KeyAssign);
    QMdiSubWindow *otherSub = showEditor(other);
    otherSub->move(0, sub->height() + 4); // both windows in sight, one above the other
    activate(sub);
    focus(window->txtLevel);
    window->txtLevel->selectAll();
    window->writes.clear();
    window->calls.clear();
    type(QStringLiteral("8"));

    // Another editor window becomes active, by a click on its own field and
    // from the program.
    click(other->txtLevel);
    ASSERT_EQ(focused(), other->txtLevel);
    activate(sub);
    activate(otherSub);
    // Back to the window, on the field that was being typed in.
    click(window->txtLevel);
    ASSERT_EQ(focused(), window->txtLevel);
    // The main window's menu, opened from the keyboard and closed again, and
    // one of its commands run.
    key(Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    saveAction()->trigger();
    EXPECT_EQ(saveTriggered(), 1);
    // A message box that takes the focus and gives it back.
    messages().setTakesFocus(true);
    ShowMessage(QStringLiteral("Note"), QStringLiteral("Caution"));
    messages().setTakesFocus(false);

    EXPECT_TRUE(window->writes.empty());
    EXPECT_EQ(window->count("txtLevel_Validate"), 0);
    EXPECT_EQ(window->count("txtLevel_LostFocus"), 0);
    EXPECT_EQ(imageByte(TestWindow::LevelAddr), 0xFF);

    // Back in the window, the field is still the one being edited: leaving
    // it now commits the typed value once.
    activate(sub);
    ASSERT_EQ(focused(), window->txtLevel);
    pressTab();
    EXPECT_EQ(levelWrites(), (Writes{{TestWindow::LevelAddr, 8}}));
    EXPECT_TRUE(other->writes.empty());
}

TEST_F(CommitTest, ARefusingValidateKeepsTheFocusAndSwallowsTheLeavingInput)
{
    focus(window->txtCode);
    window->calls.clear();
    messages().clear();
    type(QStringLiteral("12"));

    pressTab();
    EXPECT_EQ(focused(), window->txtCode);
    EXPECT_EQ(window->txtCode->text(), "5678"); // the last accepted code, selected
    EXPECT_EQ(window->txtCode->selectedText(), "5678");
    ASSERT_EQ(messages().asked().size(), 1u);
    EXPECT_EQ(messages().asked()[0].text, "Invalid data.");
    EXPECT_EQ(messages().asked()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(window->count("txtCode_LostFocus"), 0);

    struct Case {
        const char *name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Enter", [] { pressEnter(); }},
        {"click on Close", [this] { click(window->cmdClose); }},
        {"click on a check box", [this] { click(window->chkFlag); }},
        {"click sent straight to Close",
         [this] {
             QTest::mouseClick(window->cmdClose, Qt::LeftButton);
             settle();
         }},
        {"access key of Close",
         [] {
             key(Qt::Key_C, Qt::AltModifier);
             QTest::qWait(200);
             settle();
         }},
        {"focus set by the program",
         [this] {
             window->txtName->setFocus();
             settle();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        window->calls.clear();
        type(QStringLiteral("34"));
        c.leave();
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isReleased());
        EXPECT_EQ(focused(), window->txtCode);
        EXPECT_EQ(messages().asked().size(), 1u);
        EXPECT_EQ(window->count("cmdClose_Click"), 0);
        EXPECT_EQ(window->count("chkFlag_Click"), 0);
        EXPECT_EQ(window->count("txtCode_LostFocus"), 0);
        EXPECT_FALSE(window->chkFlag->isChecked());
    }
    EXPECT_EQ(imageBytes(TestWindow::CodeAddr, 4), QByteArray("5678"));

    // An accepted code leaves and is written.
    type(QStringLiteral("4321"));
    pressTab();
    EXPECT_EQ(focused(), window->txtName);
    EXPECT_EQ(imageBytes(TestWindow::CodeAddr, 4), QByteArray("4321"));
}

TEST_F(CommitTest, AnAccessKeyCommitsTheFieldBeforeItsButtonIsPressed)
{
    type(QStringLiteral("2"));
    key(Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window || window->isReleased(); }, 2000));
    EXPECT_EQ(imageByte(TestWindow::LevelAddr), 2);
}

TEST_F(CommitTest, LoadingAndUnloadingRunNoFocusHandlers)
{
    auto *fresh = new TestWindow(EditorId::DTMFForm);
    showEditor(fresh);
    EXPECT_EQ(fresh->count("txtLevel_Validate") + fresh->count("txtLevel_LostFocus"), 0);
    focus(fresh->txtCode);
    type(QStringLiteral("1")); // a code its validate would refuse
    messages().clear();
    fresh->unloadWindow(UnloadReason::ImageReplaced);
    settle();
    EXPECT_TRUE(messages().asked().empty());
    EXPECT_EQ(closedEditors.back(), EditorId::DTMFForm);
}

TEST_F(CommitTest, AHiddenEditorLeavesWithoutValidation)
{
    focus(window->msgCells);
    window->calls.clear();
    window->writes.clear();
    type(QStringLiteral("7")); // opens the cell editor holding "7"
    ASSERT_EQ(focused(), window->txtCell);
    type(QStringLiteral("3"));
    key(Qt::Key_Escape); // the cell takes its text back, the editor hides
    EXPECT_EQ(focused(), static_cast<QWidget *>(window->msgCells->table()));
    EXPECT_EQ(window->count("txtCell_Validate"), 0);
    EXPECT_EQ(window->count("txtCell_LostFocus"), 1);
    EXPECT_TRUE(window->writes.empty());
    EXPECT_EQ(window->msgCells->text(1, 1), "");
}

} // namespace
} // namespace kova::test
