// Noise on the line around the radio's replies: a stray byte in front of a
// reply, or a byte right after it. A reply that comes with bytes around it is
// no reply: the exchange asks, and Retry does it all again. It never ends in
// "Completed" with a frame skipped, nor with a block shifted by the noise.
#include "LinkFixture.h"
#include "support/LinkTimeouts.h"
#include "support/LiveWait.h"

#include "link/DJJInfoForm.h"
#include "link/MainLink.h"
#include "link/TuningBlockMap.h"
#include "model/FrameData.h"
#include "service/TestForm.h"

#include <QLabel>

namespace kova::test {

namespace {

using radiosim::RadioMode;

// Before: a stray byte in front of the reply. After: a byte after it.
// Shifted: a stray byte in front and the reply's last byte 2 ms late, so that
// a reply of full length comes in time, shifted by the noise. PastNext: the
// same, but the last byte comes only after the program's next frame, so that
// only the reply to that frame shows the shift.
enum class Noise { Before, After, Shifted, PastNext };

struct NoiseCase {
    const char *name;
    Request on;
    int at;
    Noise noise;
    int byte = 0x15;    // the noise byte
    bool paced = false; // the radio sends at the line's speed: the noise and the reply come apart
    int delayMs = -1;   // the fault's delay, when not the noise's own (0 before, 0 or 2 after, 2 shifted, 0 past next)
};

std::ostream &operator<<(std::ostream &os, const NoiseCase &c) { return os << c.name; }

Fault NoiseFault(const NoiseCase &c)
{
    const FaultKind kinds[] = {FaultKind::StrayByte, FaultKind::TrailingByte, FaultKind::ShiftedReply,
                               FaultKind::ShiftedPastNext};
    const int delays[] = {0, c.paced ? 2 : 0, 2, 0};
    const int n = int(c.noise);
    return MakeFault(kinds[n], c.on, c.at, c.byte, c.delayMs >= 0 ? c.delayMs : delays[n]);
}

// Write frames: the first, the last, and those around the jumps of address
// (25 goes to 0x1B8, 26 after it, 29 is the short frame at 0x1F8, 30 goes
// to 0x200). Acks: the identity's is the first.
const NoiseCase kWriteCases[] = {
    {"Handshake", Request::ProgWord, 1, Noise::Before},
    {"HandshakePaced", Request::ProgWord, 1, Noise::Before, 0x15, true},
    {"Identity", Request::Ident, 1, Noise::Before},
    {"IdentityPacedNoiseLikeItsFirstByte", Request::Ident, 1, Noise::Before, 'P', true},
    {"IdentityAck", Request::Ack, 1, Noise::Before},
    {"Frame1", Request::WriteBlock, 1, Noise::Before},
    {"Frame10", Request::WriteBlock, 10, Noise::Before},
    {"Frame10Paced", Request::WriteBlock, 10, Noise::Before, 0x15, true},
    {"Frame10NoiseLikeAnAck", Request::WriteBlock, 10, Noise::Before, 0x06},
    {"Frame25", Request::WriteBlock, 25, Noise::Before},
    {"Frame26", Request::WriteBlock, 26, Noise::Before},
    {"Frame29", Request::WriteBlock, 29, Noise::Before},
    {"Frame30", Request::WriteBlock, 30, Noise::Before},
    {"Frame49", Request::WriteBlock, 49, Noise::Before},
    {"ByteAfterIdentity", Request::Ident, 1, Noise::After, 0x15, true},
    {"ByteAfterFrame10", Request::WriteBlock, 10, Noise::After, 0x15, true},
    {"ByteAfterFrame49", Request::WriteBlock, 49, Noise::After, 0x15, true},
};

// Blocks 1-16 and the seventeenth that repeats the last; a block's ack is
// ack n+1 (the identity's is the first).
const NoiseCase kReadCases[] = {
    {"Handshake", Request::ProgWord, 1, Noise::Before},
    {"Identity", Request::Ident, 1, Noise::Before},
    {"Block1", Request::ReadBlock, 1, Noise::Before},
    {"Block7", Request::ReadBlock, 7, Noise::Before},
    {"Block16", Request::ReadBlock, 16, Noise::Before},
    {"Block17", Request::ReadBlock, 17, Noise::Before},
    {"Block5PacedNoiseLikeItsFirstByte", Request::ReadBlock, 5, Noise::Before, 0x57, true},
    {"AckOfBlock3", Request::Ack, 4, Noise::Before},
    {"AckOfBlock17", Request::Ack, 18, Noise::Before},
    {"ByteAfterBlock5", Request::ReadBlock, 5, Noise::After, 0x15, true},
    // Noise like the block's first byte: the shifted block passes its own check.
    {"Block5ShiftedPastItsAck", Request::ReadBlock, 5, Noise::PastNext, 0x57},
    {"Block16ShiftedPastItsAck", Request::ReadBlock, 16, Noise::PastNext, 0x57},
    {"ByteAfterAckOfBlock17", Request::Ack, 18, Noise::After, 0x15, true},
};

class NoiseFixture : public LinkFixture {
protected:
    // Runs the exchange with the noise; every question is answered Retry. The
    // bytes the program sent after the last question are kept.
    void runWithNoise(const NoiseCase &c, const std::function<void()> &exchange)
    {
        radio.setPaced(c.paced);
        radio.addFault(NoiseFault(c));
        answers = {MsgAnswer::Retry, MsgAnswer::Retry};
        onMessage = [this](const MsgRequest &m) {
            if (m.text != kTimeoutText)
                return;
            radio.waitQuiet(30, 2000);                   // what the radio still had to say is said
            sentAtQuestion = radio.bytesFromPc().size(); // the exchange starts again after each question
            if (!busyQuestion) {
                sentBeforeQuestion = radio.bytesFromPc();
                imageAtQuestion = Image().bytes();
                infoAtQuestion = Link().radioInfoData;
                channel5AtQuestion = Link().testFreqTable[4].rxMHz;
            }
        };
        exchange();
    }

    QByteArray sentAfterQuestion() const { return radio.bytesFromPc().mid(qMax<qsizetype>(0, sentAtQuestion)); }

    qsizetype sentAtQuestion = -1;
    QByteArray sentBeforeQuestion;
    // What the program held when the question came.
    QByteArray imageAtQuestion;
    std::array<uint8_t, 34> infoAtQuestion{};
    QString channel5AtQuestion;
};

class WriteNoiseTest : public NoiseFixture, public ::testing::WithParamInterface<NoiseCase> {};
class ReadNoiseTest : public NoiseFixture, public ::testing::WithParamInterface<NoiseCase> {};

} // namespace

TEST_P(WriteNoiseTest, CompletesOnlyWithEveryFrameAcknowledgedInTurn)
{
    const NoiseCase c = GetParam();
    for (int a = 0x010; a < 0x340; ++a) // the document differs from the radio everywhere a write goes
        if (a < 0x180 || a >= 0x1C0)
            Image().set(a, uint8_t(a * 7 + 1));
    const QByteArray document = Image().bytes();

    TransferResult result = TransferResult::NotStarted;
    runWithNoise(c, [&] { result = write(); });

    ASSERT_EQ(result, TransferResult::Completed) << radio.transcriptText().toStdString();
    EXPECT_EQ(messageTexts().last(), "Writing Completed");
    EXPECT_LE(messages.size(), 2);
    if (c.on != Request::ProgWord) {
        EXPECT_EQ(messageTexts(), QStringList({kTimeoutText, "Writing Completed"}));
    }
    // After the question, the whole write again: 49 frames, each once, in order.
    QByteArray frames;
    for (int n = 1; n <= 49; ++n)
        frames.append(char(n));
    QByteArray seen;
    for (const radiosim::WireFrame &f : radio.requests())
        if (f.request == Request::WriteBlock && f.bytes.size() > 3) {
            const int address = (uint8_t(f.bytes[1]) << 8) | uint8_t(f.bytes[2]);
            seen.append(char(address < 0x180   ? address / 16 + 1
                             : address < 0x200 ? 25 + (address - 0x1B8) / 16
                                               : 30 + (address - 0x200) / 16));
        }
    EXPECT_EQ(seen.right(49).toHex(' '), frames.toHex(' '));
    const QByteArray memory = radio.memory();
    EXPECT_EQ(memory.mid(0x010, 0x170).toHex(), document.mid(0x010, 0x170).toHex());
    EXPECT_EQ(memory.mid(0x1B8, 0x188).toHex(), document.mid(0x1B8, 0x188).toHex());
}

TEST_P(ReadNoiseTest, TheDocumentEqualsTheRadiosMemory)
{
    const NoiseCase c = GetParam();
    QByteArray memory = DefaultImageOf(0x33, 0xF8);
    for (int a = 0x010; a < 0x400; ++a)
        if (a < 0x1B8 || a >= 0x1C0)
            memory[a] = char(a * 3 + 5);
    radio.setMemory(memory);

    TransferResult result = TransferResult::NotStarted;
    runWithNoise(c, [&] { result = read(); });

    ASSERT_EQ(result, TransferResult::Completed) << radio.transcriptText().toStdString();
    EXPECT_EQ(messageTexts().last(), "Reading Completed");
    if (c.on != Request::ProgWord) {
        EXPECT_EQ(messageTexts(), QStringList({kTimeoutText, "Reading Completed"}))
            << radio.transcriptText().toStdString();
    }
    EXPECT_EQ(sentAfterQuestion().toHex(' '), ExpectedReadBytes().toHex(' '));
    EXPECT_EQ(Image().bytes().toHex(), memory.toHex());
}

INSTANTIATE_TEST_SUITE_P(Noise, WriteNoiseTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Noise, ReadNoiseTest, ::testing::ValuesIn(kReadCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The main window's link: every request of the radio information and of the
// test-mode entry, with a noise byte in front of its reply and with a byte
// after it. The exchange asks (or, for the mode word, waits on as it always
// does); Retry completes it with what the radio holds, never with a test
// channel skipped or a block shifted.
namespace {

struct EntryNoise {
    NoiseCase noise;
    bool test;
    bool asks;                      // the question comes
    const char *lastSent = nullptr; // when the question came, the program had sent nothing after this
    bool endsInAck = false;         // the reply's last byte is 0x06, like the acknowledgement after it
};

std::ostream &operator<<(std::ostream &os, const EntryNoise &c) { return os << c.noise.name; }

const EntryNoise kEntryCases[] = {
    {{"InfoWord", Request::InfoWord, 1, Noise::Before}, false, false},
    {{"InfoWordPaced", Request::InfoWord, 1, Noise::Before, 0x15, true}, false, false},
    {{"InfoIdentity", Request::Ident, 1, Noise::Before}, false, true},
    {{"InfoIdentityAck", Request::Ack, 1, Noise::Before}, false, true},
    {{"InfoBlock", Request::RadioInfo, 1, Noise::Before}, false, true},
    {{"InfoBlockPaced", Request::RadioInfo, 1, Noise::Before, 0x15, true}, false, true},
    {{"InfoBlockAck", Request::Ack, 2, Noise::Before}, false, true},
    {{"InfoExtra", Request::InfoExtra, 1, Noise::Before}, false, true},
    {{"InfoExtraAck", Request::Ack, 3, Noise::Before}, false, true},
    {{"InfoEnd", Request::End, 1, Noise::Before}, false, true},
    {{"ByteRightAfterInfoEnd", Request::End, 1, Noise::After}, false, true},
    {{"ShiftedInfoBlock", Request::RadioInfo, 1, Noise::Shifted}, false, true},
    {{"InfoBlockShiftedPastItsAck", Request::RadioInfo, 1, Noise::PastNext}, false, true},
    // A byte 30 ms after the mode word's 0x06, 30 ms before the identity
    // request is due: the request does not go out, the question comes.
    {{"ByteAfterTheInfoWordsAck", Request::InfoWord, 1, Noise::After, 0x15, false, 30}, false, true, "KOVAINF"},
    {{"ByteAfterInfoIdentity", Request::Ident, 1, Noise::After, 0x15, true}, false, true},
    {{"ByteAfterInfoBlock", Request::RadioInfo, 1, Noise::After, 0x15, true}, false, true},
    {{"ByteAfterInfoExtra", Request::InfoExtra, 1, Noise::After, 0x15, true}, false, true},
    {{"TestWord", Request::TestWord, 1, Noise::Before}, true, false},
    {{"TestIdentity", Request::Ident, 1, Noise::Before}, true, true},
    {{"TestIdentityAck", Request::Ack, 1, Noise::Before}, true, true},
    {{"TuningBlock", Request::TuningData, 1, Noise::Before}, true, true},
    {{"TuningBlockPaced", Request::TuningData, 1, Noise::Before, 0x15, true}, true, true},
    {{"ShiftedTuningBlock", Request::TuningData, 1, Noise::Shifted}, true, true},
    {{"TuningBlockShiftedPastItsAck", Request::TuningData, 1, Noise::PastNext}, true, true},
    {{"TuningBlockAck", Request::Ack, 2, Noise::Before}, true, true},
    {{"TestChannel5", Request::TestChannel, 5, Noise::Before}, true, true},
    {{"TestChannel5Paced", Request::TestChannel, 5, Noise::Before, 0x15, true}, true, true},
    {{"ShiftedTestChannel5", Request::TestChannel, 5, Noise::Shifted}, true, true},
    {{"TestChannel5ShiftedPastItsAck", Request::TestChannel, 5, Noise::PastNext}, true, true},
    {{"TestChannel16ShiftedPastItsAck", Request::TestChannel, 16, Noise::PastNext}, true, true},
    // The late last byte looks like the acknowledgement that follows it; the
    // radio's own acknowledgement comes 3 ms after it.
    {{"InfoBlockEndingInAckShiftedPastItsAck", Request::RadioInfo, 1, Noise::PastNext}, false, true, nullptr, true},
    {{"TuningBlockEndingInAckShiftedPastItsAck", Request::TuningData, 1, Noise::PastNext}, true, true, nullptr, true},
    {{"TestChannel5EndingInAckShiftedPastItsAck", Request::TestChannel, 5, Noise::PastNext}, true, true, nullptr, true},
    {{"TestChannel16EndingInAckShiftedPastItsAck", Request::TestChannel, 16, Noise::PastNext},
     true,
     true,
     nullptr,
     true},
    {{"AckOfTestChannel5", Request::Ack, 7, Noise::Before}, true, true},
    {{"AckOfTestChannel16", Request::Ack, 18, Noise::Before}, true, true},
    {{"ByteAfterTuningBlock", Request::TuningData, 1, Noise::After, 0x15, true}, true, true},
    {{"ByteAfterTestChannel16", Request::TestChannel, 16, Noise::After, 0x15, true}, true, true},
};

// The main window's link; the windows it shows are closed after each test.
class EntryFixture : public NoiseFixture {
protected:
    // The radio's alignment values and test points differ from the image's
    // defaults; the image holds the radio's test channels. Its memory.
    QByteArray tuneTheRadio()
    {
        QByteArray memory = DefaultImageOf(0x33, 0xF8);
        for (int a = addr::TuningStart; a <= addr::TuningEnd; ++a)
            memory[a] = char(a - 0x100);
        radio.setMemory(memory);
        radio.setTestPoints({{11, 12, 13, 14, 15, 16, 17, 18, 19}});
        return memory;
    }

    // The radio's reply to the `at`-th `on` request ends in 0x06 (the image
    // holds the same test channel, so that it matches), and its answer to the
    // acknowledgement after that reply comes 3 ms late: a byte late past the
    // acknowledgement comes alone, the radio's own acknowledgement after it.
    // Its memory.
    QByteArray endReplyInAck(Request on, int at)
    {
        const int ack = on == Request::TestChannel ? at + 2 : 2; // the identity's is the first
        radio.addFault(MakeFault(FaultKind::LateReply, Request::Ack, ack, 0, 3));
        QByteArray memory = radio.memory();
        EndDataReplyInAck(radio, memory, on, at);
        radio.setMemory(memory);
        return memory;
    }

    void TearDown() override
    {
        CloseLinkWindows();
        NoiseFixture::TearDown();
    }
};

class EntryNoiseTest : public EntryFixture, public ::testing::WithParamInterface<EntryNoise> {};

} // namespace

TEST_P(EntryNoiseTest, RetryCompletesWithWhatTheRadioHolds)
{
    const EntryNoise c = GetParam();
    QByteArray memory = tuneTheRadio();
    if (c.endsInAck)
        memory = endReplyInAck(c.noise.on, c.noise.at);
    MainLink *link = MainLink::of(&mainWindow);
    int handOvers = 0;

    runWithNoise(c.noise, [&] {
        if (c.test)
            ProgramTestMode(&mainWindow, [&handOvers] { ++handOvers; });
        else
            ToolRadioInformation(&mainWindow);
        EXPECT_TRUE(WaitLive([link] { return link->outcome() != MainLink::Outcome::Running; }, kLinkWaitMs));
        radio.waitQuiet(30, 2000);
    });

    EXPECT_EQ(messages.size(), c.asks ? 1 : 0) << radio.transcriptText().toStdString();
    if (c.lastSent) {
        EXPECT_TRUE(sentBeforeQuestion.endsWith(c.lastSent)) << sentBeforeQuestion.toHex(' ').toStdString();
    }
    // Nothing of a bad reply was stored: when the question came, the program
    // held what it had before or what the radio holds, nothing else.
    const QByteArray tuningBefore = DefaultImageOf(0x33, 0xF8).mid(0x181, 0x2F);
    if (c.asks) {
        EXPECT_TRUE(imageAtQuestion.mid(0x181, 0x2F) == tuningBefore ||
                    imageAtQuestion.mid(0x181, 0x2F) == memory.mid(0x181, 0x2F))
            << imageAtQuestion.mid(0x181, 0x2F).toHex(' ').toStdString();
        const QByteArray info(reinterpret_cast<const char *>(infoAtQuestion.data()), 34);
        EXPECT_TRUE(info == QByteArray(34, '\0') || info == radio.infoBlock()) << info.toHex(' ').toStdString();
        EXPECT_TRUE(channel5AtQuestion.isEmpty() || channel5AtQuestion == Link().testFreqTable[4].rxMHz)
            << channel5AtQuestion.toStdString();
    }
    if (c.test) {
        ASSERT_EQ(link->outcome(), MainLink::Outcome::TestHandedOver);
        EXPECT_EQ(handOvers, 1);
        EXPECT_EQ(sentAfterQuestion().right(ExpectedTestEntryBytes().size()).toHex(' '),
                  ExpectedTestEntryBytes().toHex(' '));
        // The tuning block carries radio addresses 0x181-0x1AF.
        EXPECT_EQ(Image().bytes().mid(0x181, 0x2F).toHex(' '), memory.mid(0x181, 0x2F).toHex(' '));
        EXPECT_EQ(Link().testPointValues, (std::array<uint8_t, 9>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
    } else {
        ASSERT_EQ(link->outcome(), MainLink::Outcome::InfoShown);
        EXPECT_EQ(sentAfterQuestion().right(16), ExpectedRadioInfoBytes());
        DJJInfoForm *form = shownWindow<DJJInfoForm>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->serialLabel()->text(), "ABCDEFG X 12345678");
        EXPECT_EQ(form->versionLabel()->text(), "V1.01");
    }
}

INSTANTIATE_TEST_SUITE_P(Noise, EntryNoiseTest, ::testing::ValuesIn(kEntryCases),
                         [](const auto &info) { return std::string(info.param.noise.name); });

// A reply that carries data, shifted by noise with its last byte coming only
// after the next frame went out: the reply to that frame is bad, and Cancel
// on the question keeps nothing of the exchange since the last reply that
// held. The program holds what it held before; the radio never sent the
// shifted block.
namespace {

struct ShiftedData {
    const char *name;
    Request on;
    int at;
    bool test;
    // The late last byte is 0x06, like the acknowledgement after it; the
    // radio's own acknowledgement comes 3 ms after it.
    bool endsInAck = false;
};

std::ostream &operator<<(std::ostream &os, const ShiftedData &c) { return os << c.name; }

const ShiftedData kShiftedData[] = {
    {"InfoBlock", Request::RadioInfo, 1, false},
    {"TuningBlock", Request::TuningData, 1, true},
    {"TestChannel5", Request::TestChannel, 5, true},
    {"InfoBlockEndingInAck", Request::RadioInfo, 1, false, true},
    {"TuningBlockEndingInAck", Request::TuningData, 1, true, true},
    {"TestChannel5EndingInAck", Request::TestChannel, 5, true, true},
};

class EntryCancelTest : public EntryFixture, public ::testing::WithParamInterface<ShiftedData> {};

} // namespace

TEST_P(EntryCancelTest, CancelKeepsNothingOfTheShiftedReply)
{
    const ShiftedData c = GetParam();
    QByteArray memory = tuneTheRadio();
    if (c.endsInAck)
        memory = endReplyInAck(c.on, c.at);
    radio.addFault(MakeFault(FaultKind::ShiftedPastNext, c.on, c.at, 0x15));
    answers = {MsgAnswer::Cancel};
    const QByteArray imageBefore = Image().bytes();
    MainLink *link = MainLink::of(&mainWindow);

    if (c.test)
        ProgramTestMode(&mainWindow, [] {});
    else
        ToolRadioInformation(&mainWindow);
    EXPECT_TRUE(WaitLive([link] { return link->outcome() != MainLink::Outcome::Running; }, kLinkWaitMs));
    radio.waitQuiet(30, 2000);

    ASSERT_EQ(link->outcome(), MainLink::Outcome::Cancelled);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Link().radioInfoData, (std::array<uint8_t, 34>{}));
    if (c.on == Request::TestChannel) {
        // The tuning block and test channels 1-4 held; channel 5 did not.
        EXPECT_EQ(Image().bytes().mid(0x181, 0x2F).toHex(' '), memory.mid(0x181, 0x2F).toHex(' '));
        EXPECT_EQ(Link().testPointValues, (std::array<uint8_t, 9>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
        EXPECT_FALSE(Link().testFreqTable[3].rxMHz.isEmpty());
        EXPECT_TRUE(Link().testFreqTable[4].rxMHz.isEmpty()) << Link().testFreqTable[4].rxMHz.toStdString();
    } else {
        EXPECT_EQ(Image().bytes().toHex(' '), imageBefore.toHex(' '));
        EXPECT_EQ(Link().testPointValues, (std::array<uint8_t, 9>{}));
    }
}

INSTANTIATE_TEST_SUITE_P(PastTheNextFrame, EntryCancelTest, ::testing::ValuesIn(kShiftedData),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace kova::test
