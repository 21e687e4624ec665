// The optional features and key assignment windows inside the real main
// window: the Edit menu and the Window-menu entries in both languages, Save
// unloading a visible optional features window first, and a window left open
// while New, Open or a read against the simulated radio replaces the image.
#include "ShellFixture.h"
#include "SimulatedRadio.h"

#include "features/KeyAssign.h"
#include "features/OptionalForm.h"
#include "link/ConnectForm.h"
#include "shell/DataFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace kova::test {
namespace {

using E = EditorId;

class OptionalWiringTest : public ShellTest {
protected:
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    MainWindow &startShown(bool chinese = false)
    {
        SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"),
                               chinese ? QStringLiteral("1") : QStringLiteral("0"));
        MainWindow &w = start();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        settle();
        return w;
    }
    OptionalForm *optional() const { return qobject_cast<OptionalForm *>(window->registry().window(E::OptionalForm)); }
    KeyAssign *keys() const { return qobject_cast<KeyAssign *>(window->registry().window(E::KeyAssign)); }

    // Opens the optional features window and types a time-out of 600 s
    // without leaving the box.
    void openAndTypeTimeOut()
    {
        action("MnuEditOptionalFeatures")->trigger();
        settle();
        ASSERT_TRUE(optional());
        QLineEdit *box = optional()->txtTOT;
        box->setFocus();
        box->selectAll();
        settle();
        const uint8_t stored = Image().at(0x130);
        QTest::keyClicks(box, QStringLiteral("600"));
        settle();
        ASSERT_EQ(Image().at(0x130), stored);
    }
};

TEST_F(OptionalWiringTest, EditMenuOpensEntriesOneAndTwoInBothLanguages)
{
    struct Case {
        bool chinese;
        const char *optionalEntry;
        const char *optionalTitle;
        const char *keysEntry;
        const char *keysTitle;
    };
    for (const Case c : {Case{false, " Optional Features", "Optional Features", " Key Assignment", "Key Assignment"},
                         Case{true, " 可选功能", "可选功能", " 键设定", "键设定"}}) {
        SCOPED_TRACE(c.chinese);
        MainWindow &w = startShown(c.chinese);
        action("MnuEditOptionalFeatures")->trigger();
        settle();
        ASSERT_TRUE(optional());
        EXPECT_TRUE(EditorOpen(E::OptionalForm));
        EXPECT_EQ(optional()->windowTitle(), QString::fromUtf8(c.optionalTitle));
        EXPECT_EQ(w.windowEntry(1)->text(), QString::fromUtf8(c.optionalEntry));
        EXPECT_TRUE(w.windowEntry(1)->isChecked());

        action("MnuEditKeyAssignment")->trigger();
        settle();
        ASSERT_TRUE(keys());
        EXPECT_EQ(keys()->windowTitle(), QString::fromUtf8(c.keysTitle));
        EXPECT_EQ(w.windowEntry(2)->text(), QString::fromUtf8(c.keysEntry));
        EXPECT_TRUE(w.windowEntry(2)->isChecked());
        EXPECT_FALSE(w.windowEntry(1)->isChecked());

        // Entry 1 brings the loaded window back to the front, not reloaded.
        w.windowEntry(1)->trigger();
        settle();
        EXPECT_TRUE(w.windowEntry(1)->isChecked());

        QTest::mouseClick(keys()->cmdClose, Qt::LeftButton);
        QTest::mouseClick(optional()->cmdClose, Qt::LeftButton);
        settle();
        EXPECT_FALSE(optional());
        EXPECT_FALSE(keys());
        EXPECT_FALSE(w.windowEntry(1)->isVisible());
        EXPECT_FALSE(w.windowEntry(2)->isVisible());
        answers = {MsgAnswer::Yes};
        w.close();
        window.reset();
        ResetChannelWindows();
        ResetEditorOpenFlags();
    }
}

TEST_F(OptionalWiringTest, SaveUnloadsAVisibleOptionalFeaturesWindowFirst)
{
    startShown();
    // Not open: Save opens nothing.
    const QString first = path(QStringLiteral("first.dat"));
    files = {first};
    action("MnuFileSaveAs")->trigger();
    settle();
    EXPECT_FALSE(optional());
    EXPECT_EQ(readAll(first).at(16 + 0x130), 0x04);

    openAndTypeTimeOut();
    const QString file = path(QStringLiteral("saved.dat"));
    files = {file};
    action("MnuFileSaveAs")->trigger();
    settle();
    EXPECT_FALSE(optional());
    EXPECT_FALSE(EditorOpen(E::OptionalForm));
    EXPECT_EQ(Image().at(0x130), 40);
    EXPECT_EQ(readAll(file).at(16 + 0x130), 40);
}

TEST_F(OptionalWiringTest, NewAndOpenReplaceTheImageWithoutTheOpenWindowsValues)
{
    startShown();
    FrameData other = Image();
    other.set(0x130, 0x09);
    other.set(0x11D, 0x04);
    const QString file = path(QStringLiteral("other.dat"));
    writeAll(file, EncodeDataFile(other));
    const FrameData fresh = Image();

    struct Command {
        const char *name;
        std::function<void()> run;
        const FrameData *expected;
    };
    const Command commands[] = {
        {"Open",
         [&] {
             files = {file};
             answers = {MsgAnswer::No}; // Open commits the values and asks to save them: not saved
             action("MnuFileOpen")->trigger();
         },
         &other},
        {"New",
         [&] {
             answers = {MsgAnswer::Ok};
             action("MnuFileNew")->trigger();
         },
         &fresh},
    };
    for (const Command &c : commands) {
        SCOPED_TRACE(c.name);
        openAndTypeTimeOut();
        action("MnuEditKeyAssignment")->trigger();
        settle();
        ASSERT_TRUE(keys());
        keys()->cboKey[0]->setCurrentIndex(1); // chosen, not left
        c.run();
        settle();
        EXPECT_FALSE(optional());
        EXPECT_FALSE(keys());
        EXPECT_TRUE(Image() == *c.expected);
    }
}

// A read from the simulated radio while both windows are open with values
// not yet left (committed first, and not saved): the image is the radio's, and the PTT flags are the ones its
// settings call for, so Program > Write refuses its missing end code.
TEST_F(OptionalWiringTest, AReadReplacesTheImageUnderOpenWindowsAndDerivesThePttFlags)
{
    QByteArray memory = radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8);
    memory[0x130] = 0x09;
    memory[0x11D] = 0x04;
    memory[0x132] = 0x01; // EOT, without an end code
    memory.replace(0x150, 16, QByteArray(16, '\xFF'));
    memory.replace(0x010, 16, QByteArray::fromHex("0020651400206514ffffffffe7ffb1f8")); // PTT ID on
    radiosim::SimulatedRadio radio;
    radio.setMemory(memory);
    QString error;
    ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
    SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());

    startShown();
    ASSERT_EQ(Checks().pttCodeMissing, 0);
    openAndTypeTimeOut();
    action("MnuEditKeyAssignment")->trigger();
    settle();
    ASSERT_TRUE(keys());
    keys()->cboKey[0]->setCurrentIndex(1);

    answers = {MsgAnswer::No, MsgAnswer::Ok}; // the committed values not saved; "Reading Completed"
    bool clicked = false;
    std::function<void()> clickOk = [&] {
        if (auto *d = qobject_cast<ConnectForm *>(QApplication::activeModalWidget())) {
            clicked = true;
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        } else {
            QTimer::singleShot(5, clickOk);
        }
    };
    QTimer::singleShot(0, clickOk);
    action("MnuProgramRead")->trigger();
    settle();
    ASSERT_TRUE(clicked);
    radio.stop();
    EXPECT_FALSE(optional());
    EXPECT_FALSE(keys());
    EXPECT_EQ(Image().bytes(), memory);
    EXPECT_TRUE(Checks().pttCodeCheck);
    EXPECT_EQ(Checks().pttCodeMissing, 2);

    answers = {MsgAnswer::Ok};
    action("MnuProgramWrite")->trigger();
    settle();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages.back().text, QStringLiteral("The following setting is incorrect.\r\n\r\n\"End of TX code\""));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

} // namespace
} // namespace kova::test
