// The test-mode window's link on its own, against a slow radio in test mode:
// once the exit has been started, the link refuses every other command it is
// asked for, at whichever step of the exit, whatever the window's controls
// would let through. Only the exit's frames go on the line, and the exit ends
// as it does alone.
#include "TestModeFixture.h"

#include "link/LinkState.h"
#include "platform/SerialPort.h"
#include "service/TestFormLink.h"
#include "support/LinkTimeouts.h"

namespace kova::test {

namespace {

using R = Request;

constexpr int kSlowMs = 100; // well within the 200 ms the link allows
constexpr int kExitMs = 30;

// Stands in for the test-mode window: channel 1, signalling 1, and a record
// of what the link asks of it.
class RecordingView : public TestFormView {
public:
    int chosenChannel() const override { return 1; }
    int chosenSignalling() const override { return 1; }
    void showTransmitting(bool on) override { calls << QStringLiteral("showTransmitting:%1").arg(on); }
    void openTuningWindow() override { calls << QStringLiteral("openTuningWindow"); }
    void exitReached() override { calls << QStringLiteral("exitReached"); }
    void linkAborted() override { calls << QStringLiteral("linkAborted"); }
    QStringList calls;
};

// Where the exit is when the other command is asked for.
enum class Step {
    AtOnce,             // the exit started, no frame sent yet
    PttOffAwaited,      // the transmitter-off frame awaits the radio's reply
    SignallingAwaited,  // the test-signalling frame awaits the radio's reply
    SignallingAnswered, // the signalling's reply was taken; the end command is next
};

struct RefusedCase {
    std::string name;
    Step step;
    int command;
};

std::ostream &operator<<(std::ostream &os, const RefusedCase &c) { return os << c.name; }

std::vector<RefusedCase> AllCases()
{
    const std::pair<const char *, Step> steps[] = {
        {"AtOnce", Step::AtOnce},
        {"PttOffAwaited", Step::PttOffAwaited},
        {"SignallingAwaited", Step::SignallingAwaited},
        {"SignallingAnswered", Step::SignallingAnswered},
    };
    const std::pair<const char *, int> commands[] = {
        {"TestChannel", TestChannelCmd},
        {"TestSignal", TestSignalCmd},
        {"Ptt", PttCmd},
        {"Tuning", TuningCmd},
        {"Wide", WideCmd},
        {"Narrow", NarrowCmd},
    };
    std::vector<RefusedCase> cases;
    for (const auto &[stepName, step] : steps)
        for (const auto &[commandName, command] : commands)
            cases.push_back({std::string(commandName) + "_" + stepName, step, command});
    return cases;
}

class TestFormLinkTest : public TestModeFixture, public ::testing::WithParamInterface<RefusedCase> {
protected:
    // The radio in test mode with its transmitter keyed, the window gone
    // without its exit (as after an aborted link) so that the test's own link
    // has the port; the radio answers the exit's frames slowly.
    void keyedRadioWithoutTheWindow()
    {
        ASSERT_TRUE(enterTestMode());
        click(form->pttButton());
        settle();
        ASSERT_TRUE(radio.transmitting());
        TestMode().testLinkAborted = true;
        form->close();
        ASSERT_TRUE(waitClosed());
        ASSERT_EQ(radio.mode(), RadioMode::Test);
        TestMode().testLinkAborted = false;
        TestMode().exitDone = false;
        ASSERT_TRUE(TestMode().pttActive);
        radio.clearTranscript();
        calls.clear();
        radio.addFault(MakeFault(FaultKind::LateReply, R::PttOff, 1, 0, kSlowMs));
        radio.addFault(MakeFault(FaultKind::LateReply, R::TestSignal, 1, 0, kSlowMs));
    }
};

// The link has sent `frame` and awaits the radio's reply to it.
bool Awaiting(TestFormLink &link, const char *frame)
{
    return link.link().frameInFlight() && Link().txBuffer == QByteArray::fromHex(frame);
}

} // namespace

TEST_P(TestFormLinkTest, RefusesEveryCommandButTheExitWhileTheExitRuns)
{
    const RefusedCase &c = GetParam();
    keyedRadioWithoutTheWindow();
    RecordingView view;
    TestFormLink link(&view, &mainWindow);
    link.link().prepare();

    bool asked = false;
    auto ask = [&] {
        if (!asked) {
            asked = true;
            link.startCommand(c.command, 0);
        }
    };
    // The moment the signalling's reply has been taken, on the link's own
    // receive event (this handler runs after the link's).
    QObject scope;
    if (c.step == Step::SignallingAnswered)
        QObject::connect(&link.link().port(), &SerialPort::commEvent, &scope, [&] {
            if (TestMode().testCommand == ExitCmd && link.link().step() == 2 && !link.link().frameInFlight())
                ask();
        });

    link.startCommand(ExitCmd, kExitMs);
    switch (c.step) {
    case Step::AtOnce: ask(); break;
    case Step::PttOffAwaited:
        ASSERT_TRUE(QTest::qWaitFor([&] { return Awaiting(link, "080e"); }, kLinkWaitMs));
        ask();
        break;
    case Step::SignallingAwaited:
        ASSERT_TRUE(QTest::qWaitFor([&] { return Awaiting(link, "1101"); }, kLinkWaitMs));
        ask();
        break;
    case Step::SignallingAnswered: break;
    }

    EXPECT_TRUE(QTest::qWaitFor([&] { return TestMode().exitDone && !link.link().busy(); }, kLinkWaitMs))
        << radio.transcriptText().toStdString();
    radio.waitQuiet(30, 2000);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(link.exiting());
    // The exit's frames alone: transmitter off, the signalling, the end command.
    EXPECT_EQ(sent(), hex("080e110145")) << radio.transcriptText().toStdString();
    EXPECT_EQ(radio.mode(), RadioMode::Idle);
    EXPECT_FALSE(radio.transmitting());
    EXPECT_FALSE(TestMode().pttActive);
    EXPECT_EQ(TestMode().testCommand, ExitCmd);
    EXPECT_EQ(view.calls, (QStringList{"showTransmitting:0", "exitReached"}));
    EXPECT_TRUE(messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Steps, TestFormLinkTest, ::testing::ValuesIn(AllCases()),
                         [](const auto &info) { return info.param.name; });

} // namespace kova::test
