/*
 * Runs the test-mode commands from one table of rows: startCommand starts a command, frameToSend
 * picks the row for the current command and step, and goodReply applies that row's effect and
 * returns what comes next. The chosen row stays in sentRow_, so goodReply and carried act on the
 * frame sent last and need frameToSend to have run before them. Row conditions read flags in the
 * shared TestMode() state and the effects clear them, which lets one step number first switch the
 * transmitter off and then send its own frame.
 */
#include "service/TestFormLink.h"

#include "link/LinkPort.h"
#include "link/RadioFrames.h"
#include "link/TestEntryData.h"
#include "link/TestModeState.h"
#include "service/TuningItems.h"

namespace kova {

namespace {

using namespace next;

constexpr int kReplyTimeoutMs = 200;
constexpr int kWaitBeforeEndMs = 50;

// An Always row must come last among the rows of one step, since rows after it could not be
// reached.
enum class When { Always, PttOffPending, ChannelOnly };
enum class AtSend { Nothing, SetWide, SetNarrow, WaitBeforeEnd };
enum class Carries { Nothing, Channel, Signalling, ItemCode, PttState };
enum class Does { Nothing, PttOffDone, PttSwitched, Unpack, ChannelOnlyDone, OpenTuning, ExitReached };

using F = TestFrame;
using C = ReplyCheck;

} // namespace

struct TestFormLink::Row {
    int command;
    int step;
    When when;     // the first row of (command, step) whose condition holds is sent
    AtSend atSend; // done just before the frame goes out
    // Replaced at send time when carries is PttState: pttActive then decides between PttOn and
    // PttOff.
    TestFrame frame;
    Carries carries;
    int reply; // bytes awaited
    ReplyCheck check;
    Does does; // done on a good reply
    TestNext next;
};

// Tuning with the transmitter on, for example, first sends PttOff. Its good reply clears
// pttOffPending and goes back to step 1, where that row no longer matches, so TuningData goes out;
// steps 2 and 3 acknowledge the block and select the item. A PttOff row without PttOffDone would
// match again and repeat itself.
static const TestFormLink::Row kRows[] = {
    // cmd        step when                 at send                frame            carries              reply check
    // good reply             next
    {TestChannelCmd, 1, When::PttOffPending, AtSend::Nothing, F::PttOff, Carries::Nothing, 1, C::Ack, Does::PttOffDone,
     Step(1, 7)},
    {TestChannelCmd, 1, When::Always, AtSend::Nothing, F::TestChannel, Carries::Channel, frames::TestChannelReplyLength,
     C::Length, Does::Nothing, Step(2, 3)},
    {TestChannelCmd, 2, When::ChannelOnly, AtSend::Nothing, F::Ack, Carries::Nothing, 1, C::Ack, Does::ChannelOnlyDone,
     End},
    {TestChannelCmd, 2, When::Always, AtSend::Nothing, F::Ack, Carries::Nothing, 1, C::Ack, Does::Nothing,
     Then(TestSignalCmd, 5)},
    {TestSignalCmd, 1, When::PttOffPending, AtSend::Nothing, F::PttOff, Carries::Nothing, 1, C::Ack, Does::PttOffDone,
     Step(1, 7)},
    {TestSignalCmd, 1, When::Always, AtSend::Nothing, F::TestSignal, Carries::Signalling, 1, C::Ack, Does::Nothing,
     End},
    {PttCmd, 1, When::Always, AtSend::Nothing, F::PttOn, Carries::PttState, 1, C::Ack, Does::PttSwitched, End},
    {TuningCmd, 1, When::PttOffPending, AtSend::Nothing, F::PttOff, Carries::Nothing, 1, C::Ack, Does::PttOffDone,
     Step(1, 5)},
    {TuningCmd, 1, When::Always, AtSend::Nothing, F::TuningData, Carries::Nothing, frames::TuningBlockLength, C::Length,
     Does::Unpack, Step(2, 3)},
    {TuningCmd, 2, When::Always, AtSend::Nothing, F::Ack, Carries::Nothing, 1, C::Ack, Does::Nothing, Step(3, 4)},
    {TuningCmd, 3, When::Always, AtSend::Nothing, F::TuneSelect, Carries::ItemCode, 1, C::Ack, Does::OpenTuning, End},
    {WideCmd, 1, When::PttOffPending, AtSend::SetWide, F::PttOff, Carries::Nothing, 1, C::Ack, Does::PttOffDone,
     Step(1, 7)},
    {WideCmd, 1, When::Always, AtSend::SetWide, F::Wide, Carries::Nothing, 1, C::Ack, Does::Nothing, End},
    {NarrowCmd, 1, When::PttOffPending, AtSend::SetNarrow, F::PttOff, Carries::Nothing, 1, C::Ack, Does::PttOffDone,
     Step(1, 7)},
    {NarrowCmd, 1, When::Always, AtSend::SetNarrow, F::Narrow, Carries::Nothing, 1, C::Ack, Does::Nothing, End},
    {ExitCmd, 1, When::PttOffPending, AtSend::Nothing, F::PttOff, Carries::Nothing, 1, C::Ack, Does::PttOffDone,
     Step(1, 5)},
    {ExitCmd, 1, When::Always, AtSend::Nothing, F::TestSignal, Carries::Signalling, 1, C::Ack, Does::Nothing,
     Step(2, 5)},
    {ExitCmd, 2, When::Always, AtSend::WaitBeforeEnd, F::End, Carries::Nothing, 0, C::None, Does::ExitReached, End},
};

// The view is not owned and must outlive this object. The link is given the address of testCommand
// in the shared state, not a copy of its value.
TestFormLink::TestFormLink(TestFormView *view, QWidget *window)
    : view_(view), link_(this, &TestMode().testCommand, window, kReplyTimeoutMs)
{}

void TestFormLink::startCommand(int command, int delayMs)
{
    // This check also keeps exiting_ from falling back to false below, as only ExitCmd gets past
    // it once the exit has begun.
    if (exiting_ && command != ExitCmd)
        return;
    exiting_ = command == ExitCmd;
    // PTT is left out because its own frame carries the wanted transmitter state. The flag stays
    // set until a PttOff frame gets its good reply, so it carries over to the next command if this
    // one ends early.
    if (command != PttCmd && TestMode().pttActive)
        TestMode().pttOffPending = true;
    link_.start(command, delayMs);
}

TestSend TestFormLink::frameToSend(int command, int step)
{
    TestModeState &t = TestMode();
    sentRow_ = nullptr;
    for (const Row &r : kRows) {
        if (r.command != command || r.step != step)
            continue;
        if ((r.when == When::PttOffPending && !t.pttOffPending) || (r.when == When::ChannelOnly && !t.channelOnly))
            continue;
        sentRow_ = &r;
        break;
    }
    // With sentRow_ left null, goodReply returns End and carried returns an empty result.
    if (!sentRow_)
        return TestSend();
    const Row &r = *sentRow_;
    switch (r.atSend) {
    case AtSend::Nothing: break;
    // The band is recorded as the frame goes out, not on the reply. The PttOff rows of both band
    // commands do it too, so the new band already holds while the transmitter is being switched
    // off.
    case AtSend::SetWide: t.narrowBand = false; break;
    case AtSend::SetNarrow: t.narrowBand = true; break;
    case AtSend::WaitBeforeEnd: PauseBlocking(kWaitBeforeEndMs); break;
    }
    TestSend send;
    send.frame = r.frame;
    send.replyLength = r.reply;
    send.check = r.check;
    switch (r.carries) {
    case Carries::Nothing: break;
    case Carries::Channel: send.code = view_->chosenChannel(); break;
    case Carries::Signalling: send.code = view_->chosenSignalling(); break;
    // Read at send time, so the item number in force at step 3 counts. TuningItemAt clamps it: 0
    // gives item 1, code 0x12.
    case Carries::ItemCode: send.code = TuningItemAt(t.tuneItemNo).code; break;
    case Carries::PttState: send.frame = t.pttActive ? F::PttOn : F::PttOff; break;
    }
    return send;
}

TestNext TestFormLink::goodReply(int, int)
{
    if (!sentRow_)
        return End;
    const Row &r = *sentRow_;
    TestModeState &t = TestMode();
    switch (r.does) {
    case Does::Nothing: break;
    // The flags change only on the reply, and both must be cleared: pttOffPending to let the
    // command's own row match, pttActive so that the next command does not ask for PttOff again.
    case Does::PttOffDone:
        t.pttOffPending = false;
        t.pttActive = false;
        view_->showTransmitting(false);
        break;
    // pttActive already held the wanted state when the frame was chosen. If that was off, a
    // pending switch-off has been met as well.
    case Does::PttSwitched:
        if (!t.pttActive)
            t.pttOffPending = false;
        view_->showTransmitting(t.pttActive);
        break;
    case Does::Unpack: break; // carried
    // Good for one channel command; unless the flag is set again, the next one goes on to
    // TestSignalCmd.
    case Does::ChannelOnlyDone: t.channelOnly = false; break;
    case Does::OpenTuning:
        // Asked to close meanwhile: the exit follows instead of the tuning window.
        if (!exiting_)
            view_->openTuningWindow();
        break;
    case Does::ExitReached:
        // Set before the call, so that exitReached already finds exitDone true.
        t.exitDone = true;
        view_->exitReached();
        break;
    }
    return r.next;
}

// Hands back work only for the tuning block. The lambda holds its own copy of the reply, so it may
// run after this call has returned.
ReplyRule::Use TestFormLink::carried(int, int, const QByteArray &reply)
{
    // The row sent last is still the one this reply answered.
    if (sentRow_ && sentRow_->does == Does::Unpack)
        return [reply] { UnpackTuningBlock(reply); };
    return {};
}

void TestFormLink::linkCancelled()
{
    // Remembered so that closeWithoutQuestion closes the port and returns true from now on.
    TestMode().testLinkAborted = true;
    TestMode().exitDone = true;
    view_->linkAborted();
}

bool TestFormLink::closeWithoutQuestion()
{
    if (!TestMode().testLinkAborted)
        return false;
    link_.closePort();
    TestMode().exitDone = true;
    view_->linkAborted();
    return true;
}

} // namespace kova
