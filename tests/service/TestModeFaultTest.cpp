// The test-mode window's link when the radio fails it: every fault brings the
// Retry/Cancel question; Retry sends the current command again from its first
// frame; Cancel closes the window with no frame but a transmitter-off frame
// when the transmitter may be on. One frame is in flight at a time, a port
// that cannot be opened is met with the question, and no frame follows the
// radio's reply sooner than its step allows.
#include "TestModeFixture.h"
#include "support/LinkTimeouts.h"

#include <QThread>

#include <optional>

namespace kova::test {

namespace {

using R = Request;

class TestModeFaultTest : public TestModeFixture {};

struct LinkFault {
    const char *name;
    bool keyedBefore; // the transmitter is switched on before the command
    Fault fault;
    std::function<void(TestForm *)> command;
    Request restartsWith;
    std::function<bool(const SimulatedRadio &, TestForm *)> doneAfterRetry;
    bool closes = false;          // the command is the exit
    bool keyedAtQuestion = false; // the transmitter may be on when the question comes
};

std::ostream &operator<<(std::ostream &os, const LinkFault &c) { return os << c.name; }

void ChooseItem(TestForm *f, int item)
{
    f->tuneList()->setCurrentRow(item - 1);
    QTest::mouseClick(f->tuneButton(), Qt::LeftButton);
}

const LinkFault kFaults[] = {
    {"NoReplyToTheChannel", false, MakeFault(FaultKind::NoReply, R::TestChannel, 1),
     [](TestForm *f) { f->channelList()->setCurrentIndex(1); }, R::TestChannel,
     [](const SimulatedRadio &r, TestForm *) { return r.testChannel() == 2; }},
    {"WrongAckToTheSignalling", false, MakeFault(FaultKind::WrongFirstByte, R::TestSignal, 1),
     [](TestForm *f) { f->signalList()->setCurrentIndex(3); }, R::TestSignal,
     [](const SimulatedRadio &r, TestForm *) { return r.testSignal() == 4; }},
    {"ShortTuningBlock", false, MakeFault(FaultKind::ShortReply, R::TuningData, 1, 61),
     [](TestForm *f) { ChooseItem(f, 1); }, R::TuningData,
     [](const SimulatedRadio &r, TestForm *f) { return r.selectedCode() == 0x12 && f->tuningWindow(); }},
    {"NoReplyToTheItemSelection", false, MakeFault(FaultKind::NoReply, R::TuneSelect, 1),
     [](TestForm *f) { ChooseItem(f, 2); }, R::TuningData,
     [](const SimulatedRadio &r, TestForm *f) { return r.selectedCode() == 0x14 && f->tuningWindow(); }},
    {"NoReplyToPttOn", false, MakeFault(FaultKind::NoReply, R::PttOn, 1),
     [](TestForm *f) { QTest::mouseClick(f->pttButton(), Qt::LeftButton); }, R::PttOn,
     [](const SimulatedRadio &r, TestForm *) { return r.transmitting(); }, false, true},
    {"NoReplyToPttOff", true, MakeFault(FaultKind::NoReply, R::PttOff, 1),
     [](TestForm *f) { QTest::mouseClick(f->pttButton(), Qt::LeftButton); }, R::PttOff,
     [](const SimulatedRadio &r, TestForm *) { return !r.transmitting(); }, false, true},
    {"WrongAckToPttOffBeforeNarrow", true, MakeFault(FaultKind::WrongFirstByte, R::PttOff, 1),
     [](TestForm *f) { QTest::mouseClick(f->narrowButton(), Qt::LeftButton); }, R::PttOff,
     [](const SimulatedRadio &r, TestForm *) { return !r.transmitting() && r.narrowBand(); }, false, true},
    {"NoReplyToPttOffInTheExit", true, MakeFault(FaultKind::NoReply, R::PttOff, 1), [](TestForm *f) { f->close(); },
     R::PttOff, [](const SimulatedRadio &r, TestForm *) { return r.mode() == RadioMode::Idle && !r.transmitting(); },
     true, true},
    {"WrongAckInTheExit", true, MakeFault(FaultKind::WrongFirstByte, R::TestSignal, 1), [](TestForm *f) { f->close(); },
     R::TestSignal,
     [](const SimulatedRadio &r, TestForm *) { return r.mode() == RadioMode::Idle && !r.transmitting(); }, true},
};

class TestModeFaultCase : public TestModeFaultTest, public ::testing::WithParamInterface<LinkFault> {
protected:
    // Test mode entered, the transmitter on when the case wants it, the
    // fault armed and the command given; returns once the question was asked.
    void runToQuestion(const LinkFault &c, MsgAnswer answer)
    {
        ASSERT_TRUE(enterTestMode());
        if (c.keyedBefore) {
            click(form->pttButton());
            settle();
            ASSERT_TRUE(radio.transmitting());
        }
        radio.clearTranscript();
        radio.addFault(c.fault);
        onMessage = [this](const MsgRequest &) { sentAtQuestion = sent().size(); };
        answers = {answer};
        c.command(form);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty(); }, kLinkWaitMs))
            << radio.transcriptText().toStdString();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text, kTimeoutText);
        EXPECT_EQ(messages[0].title, "Error");
        EXPECT_EQ(messages[0].buttons, MsgButtons::RetryCancel);
        EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    }

    qsizetype sentAtQuestion = -1;
};

} // namespace

TEST_P(TestModeFaultCase, RetrySendsTheCommandAgainFromItsFirstFrame)
{
    const LinkFault c = GetParam();
    runToQuestion(c, MsgAnswer::Retry);
    if (c.closes)
        EXPECT_TRUE(waitClosed());
    else
        settle();
    EXPECT_EQ(messages.size(), 1) << radio.transcriptText().toStdString();
    EXPECT_EQ(requestsOf(c.restartsWith).size(), 2 + busyRetries) << radio.transcriptText().toStdString();
    EXPECT_TRUE(c.doneAfterRetry(radio, form)) << radio.transcriptText().toStdString();
    EXPECT_FALSE(TestMode().testLinkAborted);
}

TEST_P(TestModeFaultCase, CancelClosesWithNoFrameButTheTransmitterOff)
{
    const LinkFault c = GetParam();
    runToQuestion(c, MsgAnswer::Cancel);
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(sent().mid(sentAtQuestion), c.keyedAtQuestion ? hex("080e") : QByteArray())
        << radio.transcriptText().toStdString();
    EXPECT_TRUE(TestMode().testLinkAborted);
    EXPECT_EQ(calls.last(), "setMainWindowEnabled:true");
    EXPECT_FALSE(shownWindow<TuningWindow>());
    // The radio, answering again, stays in test mode and does not transmit.
    if (c.fault.kind != FaultKind::ClosePort) {
        EXPECT_EQ(radio.mode(), RadioMode::Test);
    }
    EXPECT_FALSE(radio.transmitting());
}

INSTANTIATE_TEST_SUITE_P(Faults, TestModeFaultCase, ::testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

// A command given while a frame awaits its reply waits for that reply: 47
// goes out only once the radio's late answer to the channel has come, and
// that answer is not taken for the answer to Narrow.
TEST_F(TestModeFaultTest, CommandGivenWhileAFrameAwaitsItsReplyWaitsForIt)
{
    ASSERT_TRUE(enterTestMode());
    radio.addFault(MakeFault(FaultKind::LateReply, R::TestChannel, 1, 0, 120));
    form->channelList()->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->link().frameInFlight(); }, kLinkWaitMs));
    click(form->narrowButton());
    settle();
    EXPECT_TRUE(messages.isEmpty());
    const QList<Exchange> line = exchanges();
    ASSERT_EQ(line.size(), 2) << text(line);
    EXPECT_EQ(line[0].frame, hex("1002"));
    EXPECT_EQ(line[0].reply.size(), 8) << text(line);
    EXPECT_EQ(line[1], (Exchange{hex("47"), hex("06")})) << text(line);
    EXPECT_TRUE(radio.narrowBand());
    EXPECT_EQ(radio.testChannel(), 2);
}

// Tuning Mode is given and, while the tuning block is awaited, Narrow: Narrow
// replaces what would have followed the block, and the block, whose reply
// held, reaches the image once Narrow's reply has held too.
TEST_F(TestModeFaultTest, ACommandGivenWhileTheTuningBlockIsAwaitedKeepsTheBlock)
{
    ASSERT_TRUE(enterTestMode());
    for (int a = addr::TuningStart; a <= addr::TuningEnd; ++a) // the radio was tuned meanwhile
        radioMemory[a] = char(a - 0x120);
    radio.setMemory(radioMemory);
    radio.addFault(MakeFault(FaultKind::LateReply, R::TuningData, 1, 0, 80));
    form->tuneList()->setCurrentRow(0);
    click(form->tuneButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->link().frameInFlight(); }, kLinkWaitMs));
    click(form->narrowButton());
    settle();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(sent(), hex("0547")) << text(exchanges());
    EXPECT_TRUE(radio.narrowBand());
    EXPECT_EQ(Image().bytes().mid(0x181, 0x2F).toHex(' '), radioMemory.mid(0x181, 0x2F).toHex(' '));
}

// A byte that comes after the last reply of a command is stale to the next
// command: its first frame clears it, and no question comes.
TEST_F(TestModeFaultTest, AByteAfterACommandsLastReplyIsClearedByTheNextCommand)
{
    ASSERT_TRUE(enterTestMode());
    radio.addFault(MakeFault(FaultKind::TrailingByte, R::TestSignal, 1, 0x15, 60));
    everyTimeoutCounts = true;
    form->signalList()->setCurrentIndex(3);
    settle();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->link().port().inBufferCountNow() > 0; }, kLinkWaitMs));
    click(form->narrowButton());
    settle();
    EXPECT_TRUE(messages.isEmpty()) << text(exchanges());
    EXPECT_TRUE(radio.narrowBand());
    EXPECT_EQ(radio.testSignal(), 4);
}

// The program is held up (a busy machine) past its reply time while the
// radio's reply has come: the reply is judged, and no question is asked.
TEST_F(TestModeFaultTest, AReplyThatCameWhileTheProgramWasHeldUpIsTaken)
{
    for (int held = 0; held < 3; ++held) {
        everyTimeoutCounts = false;
        ASSERT_TRUE(enterTestMode());
        everyTimeoutCounts = true;
        click(held % 2 ? form->wideButton() : form->narrowButton());
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->link().frameInFlight(); }, kLinkWaitMs));
        QThread::msleep(300);
        settle();
        EXPECT_TRUE(messages.isEmpty()) << held;
        EXPECT_EQ(radio.narrowBand(), held % 2 == 0);
        EXPECT_FALSE(form->link().busy());
        TestMode().testLinkAborted = true;
        form->close();
        ASSERT_TRUE(waitClosed());
        radio.clearTranscript();
    }
}

// A link aborted meanwhile (by a tuning window's Cancel): the time-out
// closes the window without the question and without exit frames.
TEST_F(TestModeFaultTest, TimeOutOfAnAbortedLinkClosesWithoutTheQuestion)
{
    ASSERT_TRUE(enterTestMode());
    radio.addFault(MakeFault(FaultKind::NoReply, R::Wide, 1));
    everyTimeoutCounts = true;
    click(form->wideButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->link().frameInFlight(); }, kLinkWaitMs));
    TestMode().testLinkAborted = true;
    ASSERT_TRUE(waitClosed());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(sent(), hex("46"));
    EXPECT_EQ(radio.mode(), RadioMode::Test);
    EXPECT_EQ(calls.last(), "setMainWindowEnabled:true");
}

// The port cannot be opened at a send (here after a tuning window gave it
// back): the question; Retry sends the command once the port opens again;
// Cancel closes the window.
TEST_F(TestModeFaultTest, PortThatCannotBeOpenedBringsTheQuestion)
{
    for (const MsgAnswer answer : {MsgAnswer::Retry, MsgAnswer::Cancel}) {
        ASSERT_TRUE(enterTestMode());
        ChooseItem(form, 1);
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->tuningWindow() != nullptr; }, kLinkWaitMs));
        ASSERT_TRUE(closeTuning());
        settle();
        radio.clearTranscript();
        pointComAt(1, dir_.path() + QStringLiteral("/no-such-port"));
        answers = {answer};
        onMessage = [this](const MsgRequest &) { pointComAt(1, radio.portPath()); };
        click(form->wideButton());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty(); }, kLinkWaitMs));
        EXPECT_EQ(messages[0].text, kTimeoutText);
        if (answer == MsgAnswer::Retry) {
            settle();
            EXPECT_EQ(sent(), hex("46"));
            EXPECT_EQ(messages.size(), 1);
            TestMode().testLinkAborted = true;
            form->close();
        } else {
            EXPECT_TRUE(waitClosed());
            EXPECT_TRUE(sent().isEmpty());
            EXPECT_EQ(radio.mode(), RadioMode::Test);
        }
        ASSERT_TRUE(waitClosed());
        onMessage = nullptr;
        messages.clear();
        radio.clearTranscript();
    }
}

// After the radio's reply, the next frame waits at least as long as its step
// prescribes. Lower bounds only.
TEST_F(TestModeFaultTest, NoFrameFollowsTheRadiosReplySoonerThanItsStepAllows)
{
    struct Wait {
        std::optional<Request> before;
        Request answered;
        Request next;
        int ms;
    };
    const Wait waits[] = {
        {{}, R::TestChannel, R::Ack, 3},
        {R::TestChannel, R::Ack, R::TestSignal, 5},
        {{}, R::PttOff, R::Wide, 7},
        {{}, R::PttOff, R::TestSignal, 5},
        {{}, R::PttOff, R::TuningData, 5},
        {{}, R::TuningData, R::Ack, 3},
        {R::TuningData, R::Ack, R::TuneSelect, 4},
        {{}, R::TestSignal, R::End, 5 + 50},
    };
    ASSERT_TRUE(enterTestMode());
    form->channelList()->setCurrentIndex(1);
    settle();
    form->signalList()->setCurrentIndex(1);
    settle();
    click(form->pttButton());
    settle();
    click(form->wideButton());
    settle();
    click(form->pttButton());
    settle();
    ChooseItem(form, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->tuningWindow() != nullptr; }, kLinkWaitMs));
    ASSERT_TRUE(closeTuning());
    click(form->pttButton());
    settle();
    form->close();
    ASSERT_TRUE(waitClosed());

    const QList<radiosim::WireFrame> requests = radio.requests();
    const QList<std::pair<qint64, qint64>> frames = radio.frameTimes();
    ASSERT_EQ(frames.size(), requests.size()) << radio.transcriptText().toStdString();
    int checked = 0;
    for (int i = 1; i < requests.size(); ++i) {
        for (const Wait &w : waits) {
            if (w.answered != requests[i - 1].request || w.next != requests[i].request ||
                (w.before && (i < 2 || *w.before != requests[i - 2].request)))
                continue;
            ++checked;
            const qint64 gapNs = frames[i].first - frames[i].second;
            EXPECT_GE(gapNs, w.ms * 1'000'000LL)
                << RequestName(requests[i].request).toStdString() << " after "
                << RequestName(requests[i - 1].request).toStdString() << ": " << gapNs / 1e6 << " ms";
            break;
        }
    }
    EXPECT_GE(checked, 9) << radio.transcriptText().toStdString();
}

} // namespace kova::test
