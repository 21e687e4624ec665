#include "link/ReplyRule.h"

#include "platform/SerialPort.h"

namespace kova {

void ReplyRule::reset()
{
    awaiting_ = false;
    bad_ = false;
    holding_ = false;
    held_ = nullptr;
    vouched_ = nullptr;
}

void ReplyRule::startExchange(int replyWaitMs)
{
    reset();
    turnaroundMs_ = 0;
    replyWaitMs_ = qMax(QuietMs, replyWaitMs);
}

int ReplyRule::quietMs() const
{
    return qBound(QuietMs, turnaroundMs_ + turnaroundMs_ / 2 + 5, replyWaitMs_); // the measure is within the wait
}

void ReplyRule::measureTurnaround(qint64 outNs, qint64 inNs)
{
    if (outNs < 0 || inNs < 0 || inNs <= outNs)
        return;
    const qint64 ms = (inNs - outNs + 999'999) / 1'000'000;
    turnaroundMs_ = int(qMin<qint64>(qMax<qint64>(turnaroundMs_, ms), replyWaitMs_));
}

bool ReplyRule::settle()
{
    if (!holding_)
        return !bad_;
    if (port_.inBufferCountNow() > 0) {
        judgeBad();
        return false;
    }
    use(vouched_);
    return true;
}

bool ReplyRule::send(const QByteArray &frame, const ReplyExpect &expect)
{
    if (!holding_)
        port_.clearInBuffer();
    else if (!settle())
        return false;
    expect_ = expect;
    awaiting_ = expect.check != ReplyExpect::Check::None;
    waitedOn_ = false;
    port_.setRThreshold(awaiting_ ? qMax(1, expect.length) : 1);
    port_.output(frame); // a write that fails is met by the reply timer
    if (!awaiting_)
        endOfCommand(); // no reply to vouch for what is held: nothing came after it
    return true;
}

ReplyRule::Verdict ReplyRule::judge(const Carries &carries, QByteArray *taken)
{
    if (!awaiting())
        return Verdict::NotYet;
    const int length = expect_.length;
    if (port_.inBufferCount() < qMax(1, length))
        return Verdict::NotYet;
    const int waiting = port_.inBufferCountNow();
    const qint64 firstSeenNs = port_.inputSinceNs();
    port_.setInputLen(length);
    const QByteArray reply = port_.input();
    if (taken)
        *taken = reply;

    bool good = length <= 0 || waiting <= length; // alone: nothing waits beyond it
    switch (expect_.check) {
    case ReplyExpect::Check::FirstByte: good = good && !reply.isEmpty() && uint8_t(reply[0]) == expect_.value; break;
    case ReplyExpect::Check::Length: good = good && reply.size() == length; break;
    case ReplyExpect::Check::AnyByte: good = good && !reply.isEmpty(); break;
    case ReplyExpect::Check::None: break;
    }
    if (!good) {
        if (!expect_.waitOn)
            judgeBad();
        waitedOn_ = true;
        return Verdict::Bad;
    }
    awaiting_ = false;
    if (!waitedOn_) // after a wrong reply dropped, the time holds the wrong one's
        measureTurnaround(port_.outputDoneNs(), firstSeenNs);
    use(vouched_);               // nothing is left here: the send of this reply's frame settled it
    vouched_ = std::move(held_); // this reply vouches for the one before it, once it holds itself
    holding_ = true;
    held_ = carries ? carries(reply) : Use();
    return Verdict::Good;
}

void ReplyRule::endOfCommand()
{
    use(vouched_);
    use(held_);
    holding_ = false;
}

bool ReplyRule::arrivedInTime() { return awaiting() && port_.takeArrived() && !bad_; }

void ReplyRule::judgeBad()
{
    bad_ = true;
    awaiting_ = false;
    holding_ = false;
    held_ = nullptr;
    vouched_ = nullptr;
}

void ReplyRule::use(Use &what)
{
    const Use run = std::move(what);
    what = nullptr;
    if (run)
        run();
}

} // namespace kova
