// A radio that answers late: each reply comes 20 to 250 ms after its frame's
// last byte, later than the program's least quiet time; from 120 ms on later
// than 100 ms too, and at 250 ms later than the main window's link's reply
// wait, yet within the exchange's own reply wait (200 ms on the main window's
// link, 300 ms at Read). A reply that carries data comes
// shifted by a noise byte, its last byte 0x06 held until the program's next
// frame, where it passes as the acknowledgement; the radio's own
// acknowledgement comes only after its turnaround. The quiet time follows
// the radio: the question comes before anything of the shifted reply is
// kept, shown or checked, and Retry ends with exactly what the radio holds.
// Also with the program held up (a busy machine) while the shifted reply came.
#include "LinkFixture.h"
#include "support/LinkTimeouts.h"
#include "support/LiveWait.h"

#include "link/DJJInfoForm.h"
#include "link/MainLink.h"
#include "model/FrameData.h"

#include <QLabel>

namespace kova::test {

namespace {

enum class Exchange { RadioInfo, TestEntry, Read, Write };

struct SlowCase {
    const char *name;
    Exchange exchange;
    Request on; // the request whose reply is shifted
    int at;
    int turnaroundMs;
    int heldUpMs = 0; // the program held up this long once the request went out
};

std::ostream &operator<<(std::ostream &os, const SlowCase &c) { return os << c.name; }

const SlowCase kCases[] = {
    {"InfoBlockAt20ms", Exchange::RadioInfo, Request::RadioInfo, 1, 20},
    {"InfoBlockAt40ms", Exchange::RadioInfo, Request::RadioInfo, 1, 40},
    {"InfoBlockAt40msHeldUp", Exchange::RadioInfo, Request::RadioInfo, 1, 40, 250},
    {"TuningBlockAtTheEntryAt20ms", Exchange::TestEntry, Request::TuningData, 1, 20},
    {"TuningBlockAtTheEntryAt40ms", Exchange::TestEntry, Request::TuningData, 1, 40},
    {"TestChannel5At20ms", Exchange::TestEntry, Request::TestChannel, 5, 20},
    {"TestChannel5At40ms", Exchange::TestEntry, Request::TestChannel, 5, 40},
    {"TuningBlockAtTheEntryAt120ms", Exchange::TestEntry, Request::TuningData, 1, 120},
    {"ReadIdentityAt20ms", Exchange::Read, Request::Ident, 1, 20},
    {"ReadIdentityAt150ms", Exchange::Read, Request::Ident, 1, 150},
    {"ReadIdentityAt250ms", Exchange::Read, Request::Ident, 1, 250},
    {"WriteIdentityAt20ms", Exchange::Write, Request::Ident, 1, 20},
    {"WriteIdentityAt40ms", Exchange::Write, Request::Ident, 1, 40},
    {"WriteIdentityAt40msHeldUp", Exchange::Write, Request::Ident, 1, 40, 250},
};

class SlowRadioTest : public LinkFixture, public ::testing::WithParamInterface<SlowCase> {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        everyQuestionScripted = true; // a false "Model type is wrong" fails the test
        // The radio's alignment values, test points and memory differ from
        // the document's; the document holds the radio's test channels.
        memory = DefaultImageOf(0x33, 0xF8);
        for (int a = 0x010; a < 0x400; ++a)
            if (a < 0x1B8 || a >= 0x1C0)
                memory[a] = char(a * 3 + 5);
        for (int n = 1; n <= 16; ++n)
            memory.replace(TestChannelAddress(n), 8, Image().bytes().mid(TestChannelAddress(n), 8));
        radio.setTestPoints({{11, 12, 13, 14, 15, 16, 17, 18, 19}});
    }

    void TearDown() override
    {
        CloseLinkWindows();
        LinkFixture::TearDown();
    }

    QByteArray memory;
};

} // namespace

TEST_P(SlowRadioTest, TheQuestionComesBeforeAnythingOfTheShiftedReplyIsUsed)
{
    const SlowCase c = GetParam();
    EndDataReplyInAck(radio, memory, c.on, c.at);
    radio.setMemory(memory);
    radio.setTurnaroundMs(c.turnaroundMs);
    radio.addFault(MakeFault(FaultKind::ShiftedPastNext, c.on, c.at, 0x15));
    QObject scope;
    bool heldUp = false;
    if (c.heldUpMs)
        holdUpAt(c.on, c.at, c.heldUpMs, &scope, &heldUp);
    const QByteArray documentBefore = Image().bytes();

    // What the program held, showed and sent when the question came.
    QByteArray imageAtQuestion, sentAtQuestion;
    std::array<uint8_t, 34> infoAtQuestion{};
    QString channel5AtQuestion;
    bool infoShownAtQuestion = false;
    int shiftedAskedAtQuestion = 0; // times the radio had been asked for the shifted reply's data
    Request lastAskedAtQuestion = Request::ProgWord;
    int handOvers = 0, handOversAtQuestion = -1;
    // The question answered Retry (the fixture answers any later one of a
    // busy machine's Retry too), then "Completed" of a read or write.
    answers = {MsgAnswer::Retry};
    if (c.exchange == Exchange::Read || c.exchange == Exchange::Write)
        answers.push_back(MsgAnswer::Ok);
    onMessage = [&](const MsgRequest &m) {
        if (busyQuestion || m.text != kTimeoutText || !sentAtQuestion.isNull())
            return; // the question of the shifted reply only
        imageAtQuestion = Image().bytes();
        infoAtQuestion = Link().radioInfoData;
        channel5AtQuestion = Link().testFreqTable[4].rxMHz;
        infoShownAtQuestion = shownWindow<DJJInfoForm>() != nullptr;
        handOversAtQuestion = handOvers;
        radio.waitQuiet(30, 2000);
        sentAtQuestion = radio.bytesFromPc();
        shiftedAskedAtQuestion = int(requestsOf(c.on).size());
        if (!radio.requests().isEmpty())
            lastAskedAtQuestion = radio.requests().last().request;
    };

    MainLink *link = MainLink::of(&mainWindow);
    TransferResult result = TransferResult::NotStarted;
    switch (c.exchange) {
    case Exchange::RadioInfo:
    case Exchange::TestEntry:
        if (c.exchange == Exchange::RadioInfo)
            ToolRadioInformation(&mainWindow);
        else
            ProgramTestMode(&mainWindow, [&handOvers] { ++handOvers; });
        EXPECT_TRUE(WaitLive([link] { return link->outcome() != MainLink::Outcome::Running; }, kLinkWaitMs));
        radio.waitQuiet(30, 2000);
        break;
    case Exchange::Read: result = read(); break;
    case Exchange::Write:
        for (int a = 0x010; a < 0x340; ++a) // the document differs from the radio everywhere a write goes
            if (a < 0x180 || a >= 0x1C0)
                Image().set(a, uint8_t(a * 7 + 1));
        result = write();
        break;
    }

    EXPECT_EQ(heldUp, c.heldUpMs > 0);
    ASSERT_FALSE(messages.isEmpty()) << radio.transcriptText().toStdString();
    EXPECT_EQ(messages[0].text, kTimeoutText) << radio.transcriptText().toStdString();
    // Nothing of the shifted reply was kept or shown when the question came
    // (before test channel 5, the tuning block had held).
    const QByteArray tuningAtQuestion = (c.on == Request::TestChannel ? memory : documentBefore).mid(0x181, 0x2F);
    EXPECT_EQ(imageAtQuestion.mid(0x181, 0x2F).toHex(' '), tuningAtQuestion.toHex(' '));
    EXPECT_EQ(infoAtQuestion, (std::array<uint8_t, 34>{}));
    EXPECT_FALSE(infoShownAtQuestion);
    EXPECT_EQ(handOversAtQuestion, 0);
    EXPECT_TRUE(channel5AtQuestion.isEmpty()) << channel5AtQuestion.toStdString();
    // The question came in the quiet time after the shifted reply's
    // acknowledgement: no frame went out after it.
    EXPECT_EQ(shiftedAskedAtQuestion, c.at);
    EXPECT_EQ(lastAskedAtQuestion, Request::Ack) << RequestName(lastAskedAtQuestion).toStdString();
    const QByteArray sentAfter = radio.bytesFromPc().mid(sentAtQuestion.size());
    // After the question, the whole exchange once more; a later question of a
    // busy machine's puts a part of an exchange before it.
    const auto expectSentAfter = [&](const QByteArray &exchange) {
        if (busyRetries == 0)
            EXPECT_EQ(sentAfter.toHex(' '), exchange.toHex(' '));
        else
            EXPECT_TRUE(sentAfter.endsWith(exchange)) << sentAfter.toHex(' ').toStdString();
    };
    const QStringList questions{kTimeoutText};

    switch (c.exchange) {
    case Exchange::RadioInfo: {
        ASSERT_EQ(link->outcome(), MainLink::Outcome::InfoShown);
        EXPECT_EQ(messageTexts(), questions);
        expectSentAfter(ExpectedRadioInfoBytes());
        const QByteArray info(reinterpret_cast<const char *>(Link().radioInfoData.data()), 34);
        EXPECT_EQ(info.toHex(' '), radio.infoBlock().toHex(' '));
        DJJInfoForm *form = shownWindow<DJJInfoForm>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->serialLabel()->text(), "ABCDEFG X 12345678");
        break;
    }
    case Exchange::TestEntry:
        ASSERT_EQ(link->outcome(), MainLink::Outcome::TestHandedOver);
        EXPECT_EQ(messageTexts(), questions);
        EXPECT_EQ(handOvers, 1);
        expectSentAfter(ExpectedTestEntryBytes());
        EXPECT_EQ(Image().bytes().mid(0x181, 0x2F).toHex(' '), memory.mid(0x181, 0x2F).toHex(' '));
        EXPECT_EQ(Link().testPointValues, (std::array<uint8_t, 9>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
        break;
    case Exchange::Read:
        ASSERT_EQ(result, TransferResult::Completed);
        EXPECT_EQ(messageTexts(), questions + QStringList{"Reading Completed"});
        expectSentAfter(ExpectedReadBytes());
        EXPECT_EQ(Image().bytes().toHex(), memory.toHex());
        break;
    case Exchange::Write: {
        ASSERT_EQ(result, TransferResult::Completed);
        EXPECT_EQ(messageTexts(), questions + QStringList{"Writing Completed"});
        if (busyRetries == 0)
            EXPECT_EQ(requestsOf(Request::WriteBlock).size(), 49); // none before the question
        else
            EXPECT_GE(requestsOf(Request::WriteBlock).size(), 49);
        const QByteArray written = radio.memory();
        EXPECT_EQ(written.mid(0x010, 0x170).toHex(), Image().bytes().mid(0x010, 0x170).toHex());
        EXPECT_EQ(written.mid(0x1B8, 0x188).toHex(), Image().bytes().mid(0x1B8, 0x188).toHex());
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(LateRadio, SlowRadioTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace kova::test
