// Program > Read from the main window against the simulated radio, then Save:
// the file holds exactly what the radio holds.
#include "ShellFixture.h"
#include "SimulatedRadio.h"
#include "support/ModalInput.h"

#include "channels/ChannelForm.h"
#include "channels/ChannelWindows.h"
#include "link/ConnectForm.h"
#include "platform/Grid.h"

#include <QPushButton>
#include <QTest>

namespace kova::test {

class RadioReadTest : public ShellTest {};

TEST_F(RadioReadTest, ReadThenSaveWritesTheRadiosMemory)
{
    QByteArray memory = radiosim::SimulatedRadio::DefaultMemory(0x01, 0xF8);
    memory.replace(0x010, 16, QByteArray::fromHex("0020651400206514ffff ffff e7ff b0f8"));
    radiosim::SimulatedRadio radio;
    radio.setMemory(memory);
    QString error;
    ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
    SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());

    answers = {MsgAnswer::Ok}; // "Reading Completed"
    start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    bool clicked = false;
    WhenModalShows<ConnectForm>([](ConnectForm *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); }, &clicked);
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(clicked);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Reading Completed"));

    EXPECT_EQ(Image().bytes(), memory);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(VHF3): 136-174 MHz(M) [File Name: PELK-470.dat]"));

    // The read document was never saved: Save asks for a name, proposing the
    // program's own.
    const QString file = path(QStringLiteral("read.dat"));
    files = {file};
    action("MnuFileSave")->trigger();
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].fileName, QStringLiteral("KOVA-215.dat"));
    const QByteArray bytes = readAll(file);
    ASSERT_EQ(bytes.size(), 1040);
    EXPECT_EQ(bytes.left(16), QByteArray("WQ6251") + QByteArray(10, '\xFF'));
    EXPECT_EQ(bytes.mid(16), memory);
    radio.stop();

    // Saved, the exit asks only its own question and keeps the radio's
    // identity as the last model; the next start still uses its default model.
    answers = {MsgAnswer::Yes};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(messages.size(), 2u);
    const QString radioIdentity = QString::fromLatin1(memory.mid(0x1B8, 8).toHex(':').toUpper());
    EXPECT_EQ(setting("LastModel"), radioIdentity);
    EXPECT_NE(radioIdentity, QStringLiteral("50:33:32:30:37:33:F8:FF"));
    window.reset();
    ResetChannelWindows();
    ResetEditorOpenFlags();
    start();
    EXPECT_EQ(Image().at(addr::BandCode), 0x33);
    EXPECT_EQ(Image().at(addr::ModelCode), 0xF8);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: KOVA-215.dat]"));
    EXPECT_EQ(setting("LastModel"), radioIdentity);
}

// An 8-channel radio read into a 16-channel document: the grid shows its 8
// channels; a read of it that fails half-way leaves the 16 rows.
TEST_F(RadioReadTest, ReadOfAnEightChannelRadioShowsItsEightChannels)
{
    radiosim::SimulatedRadio radio;
    radio.setMemory(radiosim::SimulatedRadio::DefaultMemory(0x20, 0xF9));
    QString error;
    ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
    SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());
    start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QString titleBefore = window->windowTitle();
    auto readWithOk = [this] {
        window->activateWindow(); // the offscreen platform gives it back no focus after a dialog
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        WhenModalShows<ConnectForm>([](ConnectForm *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); });
        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    };

    radio.addFault({radiosim::FaultKind::WrongFirstByte, radiosim::Request::ReadBlock, 9});
    answers = {MsgAnswer::Cancel}; // the time-out question
    readWithOk();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(ChannelWindow()->channelGrid()->rows(), 17);
    EXPECT_EQ(window->windowTitle(), titleBefore);

    messages.clear();
    answers = {MsgAnswer::Ok}; // "Reading Completed"
    readWithOk();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Reading Completed"));
    EXPECT_EQ(Image().bytes(), radio.memory());
    EXPECT_EQ(ChannelWindow()->channelGrid()->rows(), 9);
    EXPECT_EQ(ChannelWindow()->channelGrid()->text(8, 0), QStringLiteral("8"));
    EXPECT_NE(window->windowTitle(), titleBefore);
    radio.stop();
}

} // namespace kova::test
