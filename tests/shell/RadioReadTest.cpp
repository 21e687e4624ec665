// Program > Read from the main window against the simulated radio, then Save:
// the file holds exactly what the radio holds.
#include "ShellFixture.h"
#include "SimulatedRadio.h"

#include "link/ConnectForm.h"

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
    std::function<void()> clickOk = [&] {
        if (auto *d = qobject_cast<ConnectForm *>(QApplication::activeModalWidget())) {
            clicked = true;
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        } else {
            QTimer::singleShot(5, clickOk);
        }
    };
    QTimer::singleShot(0, clickOk);
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(clicked);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Reading Completed"));

    EXPECT_EQ(Image().bytes(), memory);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(VHF3): 136-174 MHz(M) [File Name: PELK-470.dat]"));

    const QString file = path(QStringLiteral("read.dat"));
    files = {file};
    action("MnuFileSave")->trigger();
    const QByteArray bytes = readAll(file);
    ASSERT_EQ(bytes.size(), 1040);
    EXPECT_EQ(bytes.left(16), QByteArray("WQ6251") + QByteArray(10, '\xFF'));
    EXPECT_EQ(bytes.mid(16), memory);
    radio.stop();
}

} // namespace kova::test
