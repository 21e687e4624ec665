// The end command (0x45) that takes the radio out of a mode, against the
// simulated radio in test mode: what counts as its acknowledgement, what
// waited before it, and how long it waits. The radio's answer is held until
// the test lets it go, so that each case knows when the acknowledgement came
// whatever the machine's load; only bounds a slow machine cannot break are
// checked.
#include "LinkFixture.h"
#include "support/LinkTimeouts.h"

#include "link/LinkPort.h"
#include "link/RadioFrames.h"
#include "platform/SerialPort.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

namespace kova::test {

namespace {

using radiosim::RadioMode;

// What waits in the port before the end command is sent.
enum class Before { Nothing, StrayByteInTheDriver, StrayByteInTheProgram };

// How the radio answers the end command.
enum class Answer {
    AtOnce,      // 0x06 once the radio has read the command
    WrongByte,   // 0x15 at once
    Silent,      // nothing
    After120ms,  // 0x06 120 ms after the command was sent
    WhileHeldUp, // 0x06 while the program is held up past its wait, with no turn of
                 // the events between its coming and the program's next look
};

struct EndCase {
    const char *name;
    Before before;
    Answer answer;
    int waitMs; // 0: the command's own wait
    bool acknowledged;
};

const EndCase kCases[] = {
    {"PromptAcknowledgementWithinALongWait", Before::Nothing, Answer::AtOnce, 5000, true},
    {"WrongByteIsNoAcknowledgement", Before::Nothing, Answer::WrongByte, 0, false},
    {"SilentRadio", Before::Nothing, Answer::Silent, 0, false},
    {"StrayByteInTheDriverIsCleared", Before::StrayByteInTheDriver, Answer::Silent, 0, false},
    {"StrayByteInTheProgramIsCleared", Before::StrayByteInTheProgram, Answer::Silent, 0, false},
    {"AcknowledgementAfter120ms", Before::Nothing, Answer::After120ms, 0, true},
    {"AcknowledgementThatCameWhileTheProgramWasHeldUp", Before::Nothing, Answer::WhileHeldUp, 200, true},
};

std::ostream &operator<<(std::ostream &os, const EndCase &c) { return os << c.name; }

class EndCommandTest : public LinkFixture, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        PrepareLinkPort(port);
        ASSERT_TRUE(EnsureLinkPortOpen(port));
    }

    void TearDown() override
    {
        port.close();
        LinkFixture::TearDown();
    }

    // Blocks (the program held up) until `done` holds; false after 10 s.
    static bool holdUntil(const std::function<bool()> &done)
    {
        const QDeadlineTimer deadline(10000);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QThread::usleep(200);
        }
        return true;
    }

    // Lets the held answer go and holds the program up until it is in the
    // port's driver, so that its next look finds it.
    void releaseIntoTheDriver()
    {
        radio.releaseHeldReplies();
        EXPECT_TRUE(holdUntil([this] { return port.inBufferCountNow() > 0; })) << "the answer never came";
    }

    SerialPort port;
};

} // namespace

TEST_P(EndCommandTest, TakesOnlyAnAcknowledgementThatCameInTime)
{
    const EndCase c = GetParam();
    // The radio enters test mode, its 0x06 to the mode word is read, and a
    // second 0x06 follows it when the case wants a stray byte: it then waits
    // in the port's driver, or in what the program has read from it.
    if (c.before != Before::Nothing)
        radio.addFault(MakeFault(FaultKind::TrailingByte, Request::TestWord, 1, frames::AckByte, 50));
    port.output(QByteArray(frames::TestModeWord));
    ASSERT_TRUE(QTest::qWaitFor([this] { return radio.mode() == RadioMode::Test; }, kLinkWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([this] { return port.readArrived() > 0; }, kLinkWaitMs));
    port.setInputLen(1);
    ASSERT_EQ(port.input(), QByteArray(1, char(frames::AckByte)));
    if (c.before == Before::StrayByteInTheDriver) {
        ASSERT_TRUE(holdUntil([this] { return port.inBufferCountNow() > 0; }));
    } else if (c.before == Before::StrayByteInTheProgram) {
        ASSERT_TRUE(QTest::qWaitFor([this] { return port.inBufferCount() > 0; }, kLinkWaitMs));
    }
    radio.clearFaults();

    switch (c.answer) {
    case Answer::WrongByte: radio.addFault(MakeFault(FaultKind::WrongFirstByte, Request::End, 1, 0x15)); break;
    default: radio.addFault(MakeFault(FaultKind::HeldReply, Request::End, 1)); break;
    }

    QObject scope; // the timers below end with the test
    QElapsedTimer sinceSend;
    switch (c.answer) {
    case Answer::AtOnce: {
        auto *watch = new QTimer(&scope);
        QObject::connect(watch, &QTimer::timeout, &scope, [this, watch] {
            if (requestsOf(Request::End).isEmpty())
                return;
            watch->stop();
            radio.releaseHeldReplies();
        });
        watch->start(1);
        break;
    }
    case Answer::After120ms:
        QTimer::singleShot(120, Qt::PreciseTimer, &scope, [this] { releaseIntoTheDriver(); });
        break;
    case Answer::WhileHeldUp:
        // In the wait's first turn of the events: a timer made due at once,
        // and the program held up until its own wake-up is due too, so that
        // both run in one turn. The first holds the program up past the wait
        // while the acknowledgement comes; the turn then ends without a look
        // at the line.
        QTimer::singleShot(0, &scope, [this, &scope, waitMs = c.waitMs] {
            QElapsedTimer inTheWait;
            inTheWait.start();
            auto *heldUp = new QTimer(&scope);
            heldUp->setSingleShot(true);
            heldUp->setTimerType(Qt::PreciseTimer);
            QObject::connect(heldUp, &QTimer::timeout, &scope, [this, inTheWait, waitMs] {
                releaseIntoTheDriver();
                holdUntil([&] { return inTheWait.elapsed() > waitMs + 20; });
            });
            heldUp->start(1);
            QThread::msleep(5);
        });
        break;
    case Answer::Silent:
        // A wait that never ends fails the test, which lets the answer go.
        QTimer::singleShot(10000, &scope, [this] {
            ADD_FAILURE() << "the end command still waits after 10 s";
            radio.releaseHeldReplies();
        });
        break;
    case Answer::WrongByte: break;
    }

    sinceSend.start();
    const bool acknowledged = c.waitMs ? SendEndCommand(port, c.waitMs) : SendEndCommand(port);
    const qint64 tookMs = sinceSend.elapsed();
    radio.releaseHeldReplies();
    radio.waitQuiet(30, 2000);

    EXPECT_EQ(acknowledged, c.acknowledged) << radio.transcriptText().toStdString();
    EXPECT_EQ(radio.mode(), RadioMode::Idle);
    const int waitMs = c.waitMs ? c.waitMs : 200;
    if (c.answer == Answer::Silent) {
        EXPECT_GE(tookMs, waitMs) << "no acknowledgement before the wait has passed";
    }
    if (c.answer == Answer::AtOnce) {
        EXPECT_LT(tookMs, waitMs) << "a prompt acknowledgement is taken as it comes";
    }
}

INSTANTIATE_TEST_SUITE_P(EndCommand, EndCommandTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace kova::test
