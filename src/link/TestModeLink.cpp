#include "link/TestModeLink.h"

#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/RadioFrames.h"

namespace kova {

namespace fr = frames;

namespace {

constexpr int kBadReplyMs = 2; // a wrong reply: the question follows at once
constexpr int kRetryMs = 50;

QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

} // namespace

QByteArray TestFrameBytes(TestFrame frame, int code, int value)
{
    switch (frame) {
    case TestFrame::Nothing: return QByteArray();
    case TestFrame::Ack: return Bytes({fr::AckByte});
    case TestFrame::TestChannel: return Bytes({fr::TestChannelRequest, code});
    case TestFrame::TestSignal: return Bytes({fr::TestSignalCommand, code});
    case TestFrame::PttOn: return Bytes({fr::PttCommand, fr::PttOn});
    case TestFrame::PttOff: return Bytes({fr::PttCommand, fr::PttOff});
    case TestFrame::Wide: return Bytes({fr::WideCommand});
    case TestFrame::Narrow: return Bytes({fr::NarrowCommand});
    case TestFrame::TuningData: return Bytes({fr::TuningDataRequest});
    case TestFrame::TuneSelect: return Bytes({code, fr::TuneSelect});
    case TestFrame::TuneWrite: return Bytes({code, fr::TuneWrite, value});
    case TestFrame::TuneEnd: return Bytes({code, fr::TuneEnd});
    case TestFrame::TuneRestoreEnd: return Bytes({code, fr::TuneRestoreEnd});
    case TestFrame::TuneRead: return Bytes({fr::TuneReadCommand});
    case TestFrame::TuneMeasure: return Bytes({code, fr::TuneMeasure});
    case TestFrame::End: return Bytes({fr::EndCommand});
    }
    return QByteArray();
}

TestModeLink::TestModeLink(TestLinkHost *host, int *commandSlot, QWidget *window, int replyTimeoutMs)
    : host_(host), command_(commandSlot), window_(window), replyTimeoutMs_(replyTimeoutMs)
{
    sendTimer_.setSingleShot(true);
    sendTimer_.setTimerType(Qt::PreciseTimer);
    replyTimer_.setSingleShot(true);
    replyTimer_.setTimerType(Qt::PreciseTimer);
    connect(&sendTimer_, &QTimer::timeout, this, &TestModeLink::sendTick);
    connect(&replyTimer_, &QTimer::timeout, this, &TestModeLink::replyTimeout);
    connect(&port_, &SerialPort::commEvent, this, &TestModeLink::onCommEvent);
}

TestModeLink::~TestModeLink() { port_.close(); }

void TestModeLink::prepare()
{
    PrepareLinkPort(port_);
    if (EnsureLinkPortOpen(port_)) {
        port_.clearInBuffer();
        port_.clearOutBuffer();
    }
    port_.close();
}

void TestModeLink::start(int command, int delayMs)
{
    *command_ = command;
    if (inFlight_ || asking_) {
        held_ = true;
        heldDelayMs_ = delayMs;
        return;
    }
    startNow(command, delayMs);
}

void TestModeLink::startNow(int command, int delayMs)
{
    *command_ = command;
    Link().linkStep = 1;
    sendTimer_.start(delayMs);
}

void TestModeLink::stop()
{
    sendTimer_.stop();
    replyTimer_.stop();
    inFlight_ = false;
    held_ = false;
    replies_.reset(); // a reply held for the next frame is dropped with it
}

void TestModeLink::closePort() { port_.close(); }

void TestModeLink::clearBuffers()
{
    port_.clearInBuffer();
    port_.clearOutBuffer();
}

bool TestModeLink::busy() const { return sendTimer_.isActive() || inFlight_ || asking_; }

void TestModeLink::sendTick()
{
    if (asking_)
        return;
    sendTimer_.stop();
    const int command = *command_;
    const int step = Link().linkStep;
    sentCommand_ = command;
    sentStep_ = step;
    if (!EnsureLinkPortOpen(port_)) {
        // A port that cannot be opened is met as a reply that never comes.
        sent_ = TestSend();
        inFlight_ = true;
        askNow();
        return;
    }
    if (!replies_.beforeSend()) {
        // A byte came after the reply the command went on from: the question
        // follows in place of this frame, and nothing of that reply is used.
        sent_ = TestSend();
        inFlight_ = true;
        askNow();
        return;
    }
    const TestSend send = host_->frameToSend(command, step);
    if (send.frame == TestFrame::Nothing) {
        emit idle();
        return;
    }
    Link().txBuffer = TestFrameBytes(send.frame, send.code, send.value);
    const bool awaited = send.check != ReplyCheck::None;
    port_.setRThreshold(awaited ? qMax(1, send.replyLength) : 1);
    if (send.frame == TestFrame::PttOn)
        mayBeKeyed_ = true;
    sent_ = send;
    inFlight_ = awaited;
    port_.output(Link().txBuffer); // a write that fails is met by the reply timer
    if (!awaited) {
        follow(host_->goodReply(command, step));
        return;
    }
    replyAwaited_ = true;
    replyTimer_.start(replyTimeoutMs_);
}

void TestModeLink::askNow()
{
    replyAwaited_ = false;
    replyTimer_.start(kBadReplyMs);
}

void TestModeLink::onCommEvent(int event)
{
    if (event == SerialPort::ComEvReceive)
        receiveReply();
}

void TestModeLink::receiveReply()
{
    // Bytes that answer no frame in flight are left for the next send to
    // find; once a reply has been judged bad nothing more is taken.
    if (!inFlight_ || asking_ || sendTimer_.isActive() || !port_.isOpen() || replies_.closed())
        return;
    const int length = qMax(1, sent_.replyLength);
    if (port_.inBufferCount() < length)
        return;
    replyTimer_.stop();
    bool alone = true;
    const QByteArray reply = replies_.take(length, &alone);
    bool good = false;
    switch (sent_.check) {
    case ReplyCheck::Ack: good = !reply.isEmpty() && uint8_t(reply[0]) == fr::AckByte; break;
    case ReplyCheck::Length: good = reply.size() == sent_.replyLength; break;
    case ReplyCheck::AnyByte: good = !reply.isEmpty(); break;
    case ReplyCheck::None: break;
    }
    if (!good || !alone) {
        replies_.judgeBad();
        askNow();
        return;
    }
    inFlight_ = false;
    if (sent_.frame == TestFrame::PttOff)
        mayBeKeyed_ = false;
    std::function<void()> use;
    if (sent_.check != ReplyCheck::Ack)
        use = [this, command = sentCommand_, step = sentStep_, reply] { host_->takeData(command, step, reply); };
    const TestNext next = host_->goodReply(sentCommand_, sentStep_);
    if (held_) {
        // A command started meanwhile replaces what would have followed.
        held_ = false;
        replies_.holdUntilNextSend(use);
        startNow(*command_, heldDelayMs_);
        return;
    }
    if (next.kind == TestNext::End) {
        if (use)
            use(); // no frame follows to wait for
    } else {
        replies_.holdUntilNextSend(use);
    }
    follow(next);
}

void TestModeLink::follow(const TestNext &next)
{
    switch (next.kind) {
    case TestNext::End: emit idle(); return;
    case TestNext::Command:
        *command_ = next.number;
        Link().linkStep = 1;
        break;
    case TestNext::Step: Link().linkStep = next.number; break;
    }
    sendTimer_.start(next.delayMs);
}

void TestModeLink::replyTimeout()
{
    replyTimer_.stop();
    if (asking_)
        return;
    // On a busy machine the timer can run before the receive event of a
    // reply that came in time: a reply already there is judged, not missed.
    if (replyAwaited_ && port_.takeArrived())
        return;
    if (host_->closeWithoutQuestion()) {
        stop();
        return;
    }
    EnsureLinkPortOpen(port_); // when it cannot be opened, Retry tries again
    const MsgAnswer answer = AskLinkRetry(window_, asking_);
    inFlight_ = false;
    held_ = false;
    replies_.reset();
    if (answer == MsgAnswer::Retry) {
        // The command now current starts again from its first frame.
        Link().linkStep = 1;
        clearBuffers();
        sendTimer_.start(kRetryMs);
        return;
    }
    sendTimer_.stop();
    if (mayBeKeyed_ && EnsureLinkPortOpen(port_)) {
        // A radio that still listens stops transmitting; its reply is not awaited.
        port_.clearInBuffer();
        Link().txBuffer = TestFrameBytes(TestFrame::PttOff);
        port_.output(Link().txBuffer);
    }
    port_.close();
    host_->linkCancelled();
}

} // namespace kova
