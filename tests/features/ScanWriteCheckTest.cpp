// Program > Write and the priority channel: refused while the scan window
// wants a channel, and judged again from the image after New and Open.
#include "SimulatedRadio.h"
#include "shell/ShellFixture.h"

#include "channels/ChannelEditForm.h"
#include "features/ScanForm.h"
#include "link/CPUForm.h"
#include "link/ConnectForm.h"
#include "platform/Grid.h"
#include "shell/DataFile.h"
#include "shell/EditorRegistry.h"

#include "platform/FieldTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace kova::test {
namespace {

const QString kRefusal = QStringLiteral("The following setting is incorrect.\r\n\r\n\"Priority Channel\"");

class ScanWriteCheckTest : public ShellTest {
protected:
    // Program > Write: true when the transfer dialog came up (it is
    // cancelled); false when the write was refused with its message.
    bool writeStarts()
    {
        auto shown = std::make_shared<bool>(false);
        QTimer::singleShot(0, [shown] {
            if (auto *d = qobject_cast<ConnectForm *>(QApplication::activeModalWidget())) {
                *shown = true;
                d->cancelButton()->click();
            }
        });
        const size_t before = messages.size();
        answers = {MsgAnswer::Ok}; // the refusal, if it comes
        action("MnuProgramWrite")->trigger();
        QApplication::processEvents();
        if (*shown) {
            answers.clear();
            EXPECT_EQ(messages.size(), before);
            return true;
        }
        EXPECT_EQ(messages.size(), before + 1);
        if (messages.size() > before) {
            EXPECT_EQ(messages.back().text, kRefusal);
        }
        return false;
    }

    ScanForm *openScan()
    {
        action("MnuEditScanInformation")->trigger();
        return qobject_cast<ScanForm *>(window->registry().window(EditorId::ScanForm));
    }

    QString fileWith(const char *name, int mode, int channel)
    {
        FrameData image = Image();
        image.setRange(ChannelAddress(5), QByteArray::fromHex("00000044000000440000FFFF0000FFF8"));
        image.set(addr::PriorityMode, static_cast<uint8_t>(mode));
        image.set(addr::PriorityChannel, static_cast<uint8_t>(channel));
        const QString file = path(QString::fromLatin1(name));
        writeAll(file, EncodeDataFile(image));
        return file;
    }

    void open(const QString &file)
    {
        files.push_back(file);
        action("MnuFileOpen")->trigger();
    }
};

TEST_F(ScanWriteCheckTest, FixedWithoutAChannelRefusesTheWriteUntilTheImageIsReplaced)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(writeStarts());

    // Fixed chosen in the scan window, no channel yet.
    ScanForm *scan = openScan();
    ASSERT_TRUE(scan);
    scan->priorityList()->setCurrentIndex(1);
    EXPECT_FALSE(writeStarts());

    // New: the default image has no priority mode.
    answers = {MsgAnswer::Ok}; // "All data will be cleared."
    action("MnuFileNew")->trigger();
    EXPECT_FALSE(EditorOpen(EditorId::ScanForm));
    EXPECT_TRUE(writeStarts());

    // Open: a file in mode Fixed on channel 5 may be written, whatever the
    // scan window said before.
    scan = openScan();
    ASSERT_TRUE(scan);
    scan->priorityList()->setCurrentIndex(1);
    EXPECT_FALSE(writeStarts());
    open(fileWith("fixed5.dat", 1, 5));
    EXPECT_TRUE(Checks().priorityFixed);
    EXPECT_EQ(Checks().priorityChNo, 5);
    EXPECT_TRUE(writeStarts());

    // A file in mode Fixed without a channel is refused without any window.
    open(fileWith("fixed.dat", 1, 0xFF));
    EXPECT_FALSE(writeStarts());
    open(fileWith("selected.dat", 2, 0xFF));
    EXPECT_TRUE(writeStarts());
    open(fileWith("fixed17.dat", 1, 17));
    EXPECT_FALSE(writeStarts());

    // The scan window opened on it agrees, and a channel entered there
    // allows the write.
    scan = openScan();
    ASSERT_TRUE(scan);
    EXPECT_EQ(scan->priorityChannelBox()->text(), QStringLiteral("17"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    scan->fields().setFocus(scan->priorityChannelBox());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), scan->priorityChannelBox());
    QTest::keyClicks(scan->priorityChannelBox(), QStringLiteral("5"));
    QTest::keyClick(scan->priorityChannelBox(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Image().at(addr::PriorityChannel), 5);
    EXPECT_TRUE(writeStarts());
}

// Program > Memory Map: the bytes typed there decide the flags as well.
TEST_F(ScanWriteCheckTest, TheMemoryMapsBytesDecideTheWrite)
{
    start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Types the byte at `address` in the map and presses OK.
    auto typeInMap = [this](int address, const char *hex) {
        whenModal<CPUForm>([address, hex](CPUForm *d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            d->grid()->setCurrentCell(address / 16 + 1, address % 16 + 1);
            FieldTable::of(d->grid())->setFocus(d->grid());
            QCoreApplication::processEvents();
            for (const char *c = hex; *c; ++c) {
                QTest::keyClick(d->windowHandle(), *c);
                QCoreApplication::processEvents();
            }
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        });
        action("MnuProgramMemoryMap")->trigger();
    };
    typeInMap(addr::PriorityMode, "01");
    ASSERT_EQ(Image().at(addr::PriorityMode), 1);
    EXPECT_TRUE(Checks().priorityFixed);
    EXPECT_FALSE(writeStarts());
    typeInMap(addr::PriorityChannel, "0C");
    EXPECT_EQ(Checks().priorityChNo, 12);
    EXPECT_TRUE(writeStarts());
}

// Program > Read: a radio set to Fixed without a channel is read with the
// write refused, whatever the flags were before.
TEST_F(ScanWriteCheckTest, AReadRadioInModeFixedWithoutAChannelRefusesTheWrite)
{
    QByteArray memory = radiosim::SimulatedRadio::DefaultMemory(0x01, 0xF8);
    memory[addr::PriorityMode] = 1;
    radiosim::SimulatedRadio radio;
    radio.setMemory(memory);
    QString error;
    ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
    SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());
    start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    std::function<void()> clickOk = [&clickOk] {
        if (auto *d = qobject_cast<ConnectForm *>(QApplication::activeModalWidget()))
            QTest::mouseClick(d->okButton(), Qt::LeftButton);
        else
            QTimer::singleShot(5, clickOk);
    };
    QTimer::singleShot(0, clickOk);
    answers = {MsgAnswer::Ok}; // "Reading Completed"
    action("MnuProgramRead")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages[0].text, QStringLiteral("Reading Completed"));
    EXPECT_EQ(Image().at(addr::PriorityMode), 1);
    EXPECT_TRUE(Checks().priorityChInvalid);
    EXPECT_FALSE(writeStarts());
    radio.stop();
}

// The channel edit dialog's priority box: a tick allows the write, taking it
// away refuses it again, with the scan window closed.
TEST_F(ScanWriteCheckTest, TheDialogsPriorityBoxAloneDecidesTheWrite)
{
    start();
    open(fileWith("fixed.dat", 1, 0xFF));
    EXPECT_FALSE(writeStarts());
    ChannelEditForm *dialog = ShowChannelEditWindow(5);
    ASSERT_TRUE(dialog);
    dialog->showChannel(5);
    ASSERT_TRUE(dialog->priorityBox()->isEnabled());
    dialog->priorityBox()->setChecked(true);
    EXPECT_EQ(Image().at(addr::PriorityChannel), 5);
    EXPECT_TRUE(writeStarts());
    dialog->priorityBox()->setChecked(false);
    EXPECT_EQ(Image().at(addr::PriorityChannel), 0xFF);
    EXPECT_FALSE(writeStarts());
}

} // namespace
} // namespace kova::test
