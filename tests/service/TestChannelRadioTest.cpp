// Test channels edited in the window, written to the simulated radio through
// Program > Write, then checked by the test-mode entry; and the window joined
// to the main window's Edit menu.
#include "SimulatedRadio.h"
#include "TestFreqFixture.h"
#include "support/ModalInput.h"

#include "../shell/ShellFixture.h"
#include "link/ConnectForm.h"
#include "link/LinkState.h"
#include "link/MainLink.h"
#include "link/ProgramCommands.h"
#include "platform/FieldTable.h"
#include "platform/SettingsFile.h"
#include "support/LinkTimeouts.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace kova::test {
namespace {

const QString kMismatchText =
    QStringLiteral("Test Frequency mismatch.\r\nExecute read data from radio\r\nor write to radio.");

class TestChannelRadioTest : public TestFreqFixture {
protected:
    void SetUp() override
    {
        TestFreqFixture::SetUp();
        ResetLinkState();
        ResetWriteChecks();
        ASSERT_TRUE(dir.isValid());
        radio.setMemory(Image().bytes());
        QString error;
        ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
        SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());
        Link().comPortNo = 1;
    }

    void TearDown() override
    {
        radio.stop();
        TestFreqFixture::TearDown();
    }

    // Program > Write with a click on the transfer dialog's OK.
    TransferResult writeToRadio()
    {
        bool clicked = false;
        WhenModalShows<ConnectForm>([](ConnectForm *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); }, &clicked);
        const TransferResult result = ProgramWrite(mainWindow());
        EXPECT_TRUE(clicked);
        radio.waitQuiet(30, 2000);
        return result;
    }

    // Program > Test Mode, run to its end; the test-mode window is not shown.
    MainLink::Outcome enterTestMode()
    {
        MainLink *link = MainLink::of(mainWindow());
        ProgramTestMode(mainWindow(), [this] { ++handOvers; });
        EXPECT_TRUE(QTest::qWaitFor([link] { return link->outcome() != MainLink::Outcome::Running; }, kLinkWaitMs));
        radio.waitQuiet(30, 2000);
        return link->outcome();
    }

    QTemporaryDir dir;
    radiosim::SimulatedRadio radio;
    int handOvers = 0;
};

TEST_F(TestChannelRadioTest, EditedTestChannelsWrittenToTheRadioPassTheTestModeEntry)
{
    setRecord(3, "00 20 65 14 FF FF FF FF"); // no transmit frequency, in the radio too
    radio.setMemory(Image().bytes());
    ASSERT_TRUE(open());
    enterCell(2, 1, "146.52");
    enterCell(3, 1, "146.513");
    enterCell(4, 2, "");
    enterCell(9, 2, "150");
    click(form->closeButton());
    ASSERT_EQ(messageTexts().size(), 1); // the changed test channels
    messages().clear();

    // Not written yet: the radio's test channels differ.
    EXPECT_EQ(enterTestMode(), MainLink::Outcome::Mismatch);
    EXPECT_EQ(messageTexts(), QStringList{kMismatchText});
    EXPECT_EQ(handOvers, 0);
    EXPECT_EQ(radio.mode(), radiosim::RadioMode::Idle);
    messages().clear();

    EXPECT_EQ(writeToRadio(), TransferResult::Completed);
    EXPECT_EQ(radio.memory().mid(TestChannelAddress(1), 128), imageBytes(TestChannelAddress(1), 128));
    EXPECT_EQ(spaced(radio.memory().mid(TestChannelAddress(3), 8)), "50 12 65 14 50 12 65 14");
    EXPECT_EQ(spaced(radio.memory().mid(TestChannelAddress(9), 8)), "00 00 00 15 00 00 00 15");
    messages().clear();

    EXPECT_EQ(enterTestMode(), MainLink::Outcome::TestHandedOver);
    EXPECT_TRUE(messages().asked().empty());
    EXPECT_EQ(handOvers, 1);
    EXPECT_EQ(Link().testFreqTable[2].rxMHz, "146.51250");
    EXPECT_EQ(Link().testFreqTable[8].txMHz, "150.00000");
    EXPECT_EQ(Link().testFreqTable[3].rxMHz, "0");
}

// Edit > Test Frequency, hidden in the menu design, opens the window as
// Window entry 6; a new document unloads it without a warning.
class TestFrequencyCommandTest : public ShellTest {};

TEST_F(TestFrequencyCommandTest, EditTestFrequencyOpensTheWindowAsEntrySix)
{
    MainWindow &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QAction *command = action("MnuEditTestFrequency");
    ASSERT_TRUE(command);
    EXPECT_FALSE(command->isVisible());
    w.runCommand(Command::EditTestFrequency);
    QCoreApplication::processEvents();
    auto *form = qobject_cast<TestChannelForm *>(w.registry().window(EditorId::TestChannelForm));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(w.mdiArea()->activeSubWindow(), form->subWindow());
    EXPECT_TRUE(EditorOpen(EditorId::TestChannelForm));
    EXPECT_TRUE(w.windowEntry(6)->isVisible());
    EXPECT_TRUE(w.windowEntry(6)->isChecked());
    EXPECT_EQ(w.windowEntry(6)->text(), " Test Frequency");
    // The start-up model's default test channels.
    EXPECT_EQ(form->grid()->text(1, 1), "460.05000");

    // A changed test channel, then File > New: no warning, the window unloaded.
    form->grid()->setCurrentCell(7, 1);
    FieldTable::of(form->grid())->setFocus(form->grid());
    QTest::keyClick(form->grid()->table(), Qt::Key_4);
    QTest::keyClicks(form->editor(), "50");
    QTest::keyClick(form->editor(), Qt::Key_Return);
    EXPECT_EQ(Image().at(TestChannelAddress(7) + 3), 0x45);
    answers = {MsgAnswer::Ok}; // clear all
    w.runCommand(Command::FileNew);
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1u); // New's own question only
    EXPECT_EQ(w.registry().window(EditorId::TestChannelForm), nullptr);
    EXPECT_FALSE(EditorOpen(EditorId::TestChannelForm));
    EXPECT_FALSE(w.windowEntry(6)->isVisible());
}

} // namespace
} // namespace kova::test
