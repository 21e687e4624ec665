// F1 asks for the help file of the current language at the context number
// of the focused control or of the highlighted menu command.
#include "TestWindow.h"
#include "WidgetFixture.h"

#include "platform/HelpService.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace kova::test {
namespace {

// Gives the File menu and its Save command the help numbers 2 and 2300, distinct from the window's
// 4900 and 4901, so that a request shows where it came from. Opening the window is left to the
// tests, which first set the language or the help folder.
class HelpTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        SetHelpId(fileMenu()->menuAction(), 2);
        SetHelpId(saveAction(), 2300);
    }

    void openWindow()
    {
        window = new TestWindow;
        showEditor(window);
    }

    QString appFile(const char *name) const { return QDir(QCoreApplication::applicationDirPath()).filePath(name); }

    QPointer<TestWindow> window;
};

TEST_F(HelpTest, F1OnAControlOrAMenuCommandAsksForTheFileOfTheLanguage)
{
    struct Case {
        bool chinese;
        const char *file;
    };
    for (const Case c : {Case{false, "KOVA-215_e.chm"}, Case{true, "KOVA-215_c.chm"}}) {
        SCOPED_TRACE(c.file);
        Language::setFlag(c.chinese);
        // The recorded requests are emptied so that the count of four below holds for this
        // language alone.
        helpRequests.clear();
        openWindow();

        focus(window->txtLevel);
        key(Qt::Key_F1);
        focus(window->txtName); // no number of its own: its window's
        key(Qt::Key_F1);

        // popup returns at once, where exec would block until the menu closed; the test therefore
        // waits for the menu to be visible before sending it keys.
        fileMenu()->popup(mainWindow()->mapToGlobal(QPoint(10, 30)));
        ASSERT_TRUE(QTest::qWaitFor([this] { return fileMenu()->isVisible(); }, 2000));
        fileMenu()->setActiveAction(saveAction());
        key(Qt::Key_F1);
        fileMenu()->setActiveAction(nullptr); // none highlighted: the menu's own number
        key(Qt::Key_F1);
        key(Qt::Key_Escape);

        ASSERT_EQ(helpRequests.size(), 4u);
        // In the order asked: the level field's own number, the window's for the name field, the
        // Save command's, then the File menu's.
        const int expected[] = {4901, 4900, 2300, 2};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(helpRequests[i].file, appFile(c.file));
            EXPECT_EQ(helpRequests[i].contextId, expected[i]);
        }
        EXPECT_TRUE(window->txtName->text().isEmpty()); // F1 typed nothing
        window->unloadWindow(UnloadReason::UserClose);
        settle();
    }
}

TEST_F(HelpTest, AMissingHelpFileIsReportedInTheCurrentLanguage)
{
    QTemporaryDir empty;
    // With no recorder the service looks for the file itself; the empty folder makes that fail,
    // and a message appears.
    HelpService::setRecorder(nullptr);
    HelpService::setHelpFolder(empty.path());
    openWindow();
    focus(window->txtLevel);

    key(Qt::Key_F1);
    // The window opened before the change stays open: help goes by the current flag, not by the
    // language of the window's load.
    Language::setFlag(true);
    key(Qt::Key_F1);

    ASSERT_EQ(messages().asked().size(), 2u);
    const MsgRequest &english = messages().asked()[0];
    const MsgRequest &chinese = messages().asked()[1];
    EXPECT_TRUE(english.text.startsWith("The help file was not found"));
    EXPECT_TRUE(english.text.endsWith("KOVA-215_e.chm"));
    EXPECT_EQ(english.title, "Warning");
    EXPECT_TRUE(chinese.text.startsWith(QString::fromUtf8("找不到帮助文件")));
    EXPECT_TRUE(chinese.text.endsWith("KOVA-215_c.chm"));
    EXPECT_EQ(chinese.title, QString::fromUtf8("警告"));
    // The window goes on as before.
    EXPECT_EQ(focused(), window->txtLevel);
}

} // namespace
} // namespace kova::test
