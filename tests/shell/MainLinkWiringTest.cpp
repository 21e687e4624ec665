// The main window reaches the memory map by its hidden gesture, and its own
// link: Test Mode hands the radio to the test-mode window with the main window
// disabled until that window closes; a memory-map model change starts a new
// document.
#include "ShellFixture.h"
#include "SimulatedRadio.h"
#include "support/ModalInput.h"

#include "link/CPUForm.h"
#include "link/DJJInfoForm.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "service/TestForm.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace kova::test {

class MainLinkWiringTest : public ShellTest {
protected:
    void startRadio()
    {
        radio.setMemory(radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8));
        QString error;
        ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
        SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());
    }

    // The radio on the line, the main window up and `command` given: returns
    // once the window of type W that the command ends with is shown.
    template <typename W>
    W *showByCommand(MainWindow &w, Command command)
    {
        [&] { // for the fatal assertions
            startRadio();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.runCommand(command);
            ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow<W>() != nullptr; }, 5000));
        }();
        return shownWindow<W>();
    }

    radiosim::SimulatedRadio radio;
};

TEST_F(MainLinkWiringTest, GestureOpensTheMemoryMapAndAModelChangeStartsANewDocument)
{
    MainWindow &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Document().dataFileName = QStringLiteral("/somewhere/radio.dat");
    whenModal<CPUForm>([](CPUForm *d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->grid()->setCurrentCell(28, 15); // ModelCode 0x1BE
        FieldTable::of(d->grid())->setFocus(d->grid());
        QCoreApplication::processEvents();
        QTest::keyClick(d->windowHandle(), Qt::Key_F);
        QCoreApplication::processEvents();
        QTest::keyClick(d->windowHandle(), Qt::Key_9);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    QTest::mouseClick(w.mdiArea()->viewport(), Qt::RightButton, all, QPoint(807, 7));

    EXPECT_EQ(Image().at(addr::ModelCode), 0xF9);
    EXPECT_EQ(Image().bytes(), radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF9));
    EXPECT_EQ(Document().dataFileName, kDefaultDataFileName);
    EXPECT_FALSE(FrameDataChanged());
}

TEST_F(MainLinkWiringTest, TestModeDisablesTheMainWindowUntilTheTestWindowCloses)
{
    MainWindow &w = start();
    ASSERT_TRUE(showByCommand<TestForm>(w, Command::ProgramTestMode));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(radio.mode(), radiosim::RadioMode::Test);

    // The window's first exchange selects the first test channel.
    ASSERT_TRUE(QTest::qWaitFor([this] { return radio.testChannel() == 1; }, 5000));
    radio.waitQuiet(30, 2000);
    radio.clearTranscript();
    QTest::mouseClick(shownWindow<TestForm>()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(w.isEnabled()); // until the radio is out of test mode
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow<TestForm>() == nullptr; }, 5000));
    EXPECT_TRUE(w.isEnabled());
    radio.waitQuiet(30, 2000);
    EXPECT_EQ(radio.bytesFromPc(), QByteArray("\x11\x01"
                                              "E"));
    EXPECT_EQ(radio.mode(), radiosim::RadioMode::Idle);
    radio.stop();
}

TEST_F(MainLinkWiringTest, RadioInformationDisablesTheMainWindowUntilItsWindowCloses)
{
    MainWindow &w = start();
    ASSERT_TRUE(showByCommand<DJJInfoForm>(w, Command::ToolRadioInformation));
    EXPECT_FALSE(w.isEnabled());
    shownWindow<DJJInfoForm>()->close();
    EXPECT_TRUE(w.isEnabled());
    radio.stop();
}

// The main window's close box while the radio information is shown: refused
// without a question, the information window stays in front; once it is
// closed the exit asks as before.
TEST_F(MainLinkWiringTest, TheMainWindowDoesNotCloseBehindTheRadioInformation)
{
    MainWindow &w = start();
    DJJInfoForm *info = showByCommand<DJJInfoForm>(w, Command::ToolRadioInformation);
    ASSERT_TRUE(info);
    ASSERT_TRUE(QTest::qWaitForWindowActive(info));

    EXPECT_FALSE(w.close());
    settle();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), info);

    info->close();
    answers = {MsgAnswer::No};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(messages.size(), 1u);
    radio.stop();
}

} // namespace kova::test
