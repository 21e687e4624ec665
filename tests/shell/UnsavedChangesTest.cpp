// File > Open and Program > Read from Radio replace the image: with changes
// not saved they first ask the exit's question whether to save them. Yes
// saves first (a save that does not happen stops the command), No goes on,
// Cancel stops the command; with nothing changed nothing is asked. Read from
// Radio runs against the simulated radio.
#include "ShellFixture.h"
#include "SimulatedRadio.h"
#include "support/TestBytes.h"

#include "channels/ChannelForm.h"
#include "channels/ChannelWindows.h"
#include "link/ConnectForm.h"
#include "model/ChannelTable.h"
#include "platform/Grid.h"
#include "shell/DataFile.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cctype>
#include <memory>

namespace kova::test {
namespace {

using A = MsgAnswer;

// What the user did to channel 4's RX frequency in the grid before the command.
enum class Edit {
    None,
    Entered,     // typed and Enter pressed
    StillTyping, // typed, the cell's editor still open
};

// Channel 4's RX and TX frequencies once 446.1 MHz is entered as its RX frequency.
const QByteArray kTyped = QByteArray("0000614400006144");

struct Case {
    const char *name;
    const char *command;
    Edit edit;
    std::vector<MsgAnswer> answers; // the save question, then the overwrite warning
    bool saved;                     // the opened file holds the change afterwards
    bool goesOn;                    // the command replaced the image
};

const Case kCases[] = {
    {"Open, nothing changed", "MnuFileOpen", Edit::None, {}, false, true},
    {"Open, Yes", "MnuFileOpen", Edit::Entered, {A::Yes, A::Ok}, true, true},
    {"Open, Yes with the value still being typed", "MnuFileOpen", Edit::StillTyping, {A::Yes, A::Ok}, true, true},
    {"Open, Yes and the save cancelled", "MnuFileOpen", Edit::Entered, {A::Yes, A::Cancel}, false, false},
    {"Open, No", "MnuFileOpen", Edit::Entered, {A::No}, false, true},
    {"Open, Cancel", "MnuFileOpen", Edit::Entered, {A::Cancel}, false, false},
    {"Read, nothing changed", "MnuProgramRead", Edit::None, {}, false, true},
    {"Read, Yes", "MnuProgramRead", Edit::Entered, {A::Yes, A::Ok}, true, true},
    {"Read, Yes with the value still being typed", "MnuProgramRead", Edit::StillTyping, {A::Yes, A::Ok}, true, true},
    {"Read, Yes and the save cancelled", "MnuProgramRead", Edit::Entered, {A::Yes, A::Cancel}, false, false},
    {"Read, No", "MnuProgramRead", Edit::Entered, {A::No}, false, true},
    {"Read, Cancel", "MnuProgramRead", Edit::Entered, {A::Cancel}, false, false},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class UnsavedChangesTest : public ShellTest, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override
    {
        radio.stop();
        ShellTest::TearDown();
    }

    // The default image with channel `channel` programmed as `record` (hex).
    static FrameData imageWith(int channel, const char *record)
    {
        FrameData image = Image();
        image.setRange(ChannelAddress(channel), QByteArray::fromHex(record));
        return image;
    }

    // Clicks OK in the transfer dialog of a read when it shows; says whether it did.
    static std::shared_ptr<bool> okWhenTransferShows()
    {
        auto shown = std::make_shared<bool>(false);
        QTimer::singleShot(0, [shown] {
            if (auto *d = qobject_cast<ConnectForm *>(QApplication::activeModalWidget())) {
                *shown = true;
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            }
        });
        return shown;
    }

    // Channel 4's RX and TX frequencies in an image's bytes.
    static QByteArray channel4(const QByteArray &image) { return image.mid(ChannelAddress(4), 8).toHex(); }

    radiosim::SimulatedRadio radio;
};

TEST_P(UnsavedChangesTest, OpenAndReadAskTheExitsQuestionBeforeReplacingChanges)
{
    const Case &c = GetParam();
    const bool read = QLatin1String(c.command) == QLatin1String("MnuProgramRead");
    startShown();
    // The radio, the file opened first and the file opened next each hold
    // another channel.
    const FrameData radioImage = imageWith(2, "00504614005046140000FFFF00000000");
    const FrameData firstImage = imageWith(3, "00006144000061440000FFFF00000000");
    const FrameData nextImage = imageWith(5, "00006544000065440000FFFF00000000");
    radio.setMemory(radioImage.bytes());
    QString error;
    ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
    SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());
    const QString first = path(QStringLiteral("first.dat"));
    writeAll(first, EncodeDataFile(firstImage));
    writeAll(path(QStringLiteral("next.dat")), EncodeDataFile(nextImage));
    files = {first};
    action("MnuFileOpen")->trigger();
    settle();
    ASSERT_TRUE(messages.empty());
    ASSERT_EQ(Image(), firstImage);

    // Channel 4's RX frequency typed into the grid.
    if (c.edit != Edit::None) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        typeInCell(ChannelWindow()->channelGrid(), 4, 1, QStringLiteral("446.1"));
        if (c.edit == Edit::Entered) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            ASSERT_EQ(channel4(Image().bytes()), kTyped);
        } else {
            ASSERT_EQ(Image(), firstImage);
        }
    }
    answers.assign(c.answers.begin(), c.answers.end());
    std::shared_ptr<bool> transferShown;
    if (read) {
        if (c.goesOn)
            answers.push_back(A::Ok); // "Reading Completed"
        transferShown = okWhenTransferShows();
    } else if (c.goesOn) {
        files = {path(QStringLiteral("next.dat"))};
    }
    action(c.command)->trigger();
    settle();

    if (c.edit == Edit::None) {
        EXPECT_EQ(messages.size(), read ? 1u : 0u);
    } else {
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].text, QStringLiteral("Do you wish to save the changes in \"first.dat\" ?"));
        EXPECT_EQ(messages[0].title, QStringLiteral("KOVA-215"));
        EXPECT_EQ(messages[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    }
    // The file holds the typed frequencies once saved, and is as it was otherwise.
    const QByteArray file = readAll(first);
    if (c.saved)
        EXPECT_EQ(channel4(file.mid(16)), kTyped);
    else
        EXPECT_EQ(file.toHex(), EncodeDataFile(firstImage).toHex());
    if (read) {
        EXPECT_EQ(*transferShown, c.goesOn);
    }
    if (c.goesOn)
        EXPECT_EQ(Image(), read ? radioImage : nextImage);
    else
        EXPECT_EQ(channel4(Image().bytes()), kTyped);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsavedChangesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string name;
                             for (const char *p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
} // namespace kova::test
