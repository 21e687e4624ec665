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
    for (QTimer *t : {&sendTimer_, &replyTimer_, &settleTimer_}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&sendTimer_, &QTimer::timeout, this, &TestModeLink::sendTick);
    connect(&settleTimer_, &QTimer::timeout, this, &TestModeLink::settled);
    connect(&replyTimer_, &QTimer::timeout, this, &TestModeLink::replyTimeout);
    connect(&port_, &SerialPort::commEvent, this, &TestModeLink::onCommEvent);
}

TestModeLink::~TestModeLink() { port_.close(); }

void TestModeLink::prepare()
{
    replies_.startExchange(replyTimeoutMs_); // how late the radio answers is measured anew for this window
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
    if (inFlight_ || asking_ || settleTimer_.isActive()) {
        held_ = true;
        heldDelayMs_ = delayMs;
        return;
    }
    startNow(command, delayMs);
}

void TestModeLink::startNow(int command, int delayMs)
{
    *command_ = command;
    step_ = 1;
    sendTimer_.start(delayMs);
}

void TestModeLink::stop()
{
    sendTimer_.stop();
    replyTimer_.stop();
    settleTimer_.stop();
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

bool TestModeLink::busy() const { return sendTimer_.isActive() || settleTimer_.isActive() || inFlight_ || asking_; }

void TestModeLink::sendTick()
{
    if (asking_)
        return;
    sendTimer_.stop();
    const int command = *command_;
    const int step = step_;
    sentCommand_ = command;
    sentStep_ = step;
    if (!EnsureLinkPortOpen(port_)) {
        // A port that cannot be opened is met as a reply that never comes.
        sent_ = TestSend();
        inFlight_ = true;
        askNow();
        return;
    }
    const TestSend send = host_->frameToSend(command, step);
    if (send.frame == TestFrame::Nothing) {
        replies_.endOfCommand();
        emit idle();
        return;
    }
    Link().txBuffer = TestFrameBytes(send.frame, send.code, send.value);
    ReplyExpect expect;
    expect.length = qMax(1, send.replyLength);
    expect.check = send.check == ReplyCheck::Ack       ? ReplyExpect::Check::FirstByte
                   : send.check == ReplyCheck::Length  ? ReplyExpect::Check::Length
                   : send.check == ReplyCheck::AnyByte ? ReplyExpect::Check::AnyByte
                                                       : ReplyExpect::Check::None;
    expect.value = fr::AckByte;
    if (!replies_.send(Link().txBuffer, expect)) {
        // A byte came after the reply the command went on from: the question
        // follows in place of this frame, and nothing of that reply is used.
        sent_ = TestSend();
        inFlight_ = true;
        askNow();
        return;
    }
    if (send.frame == TestFrame::PttOn)
        mayBeKeyed_ = true;
    sent_ = send;
    inFlight_ = replies_.awaiting();
    if (!inFlight_) {
        follow(host_->goodReply(command, step));
        return;
    }
    replyTimer_.start(replyTimeoutMs_);
}

void TestModeLink::askNow() { replyTimer_.start(kBadReplyMs); }

void TestModeLink::onCommEvent(int event)
{
    if (event == SerialPort::ComEvReceive)
        receiveReply();
}

void TestModeLink::receiveReply()
{
    if (asking_ || !port_.isOpen())
        return;
    const ReplyRule::Verdict verdict = replies_.judge([this](const QByteArray &reply) {
        // Asked now, while the frame this reply answered is still the one sent.
        return sent_.check == ReplyCheck::Ack ? ReplyRule::Use() : host_->carried(sentCommand_, sentStep_, reply);
    });
    if (verdict == ReplyRule::Verdict::NotYet)
        return;
    replyTimer_.stop();
    if (verdict == ReplyRule::Verdict::Bad) {
        askNow();
        return;
    }
    inFlight_ = false;
    if (sent_.frame == TestFrame::PttOff)
        mayBeKeyed_ = false;
    if (replies_.vouching()) {
        // What the reply before carried (the point values, a measurement, the
        // tuning block) is used, and the window acts on it, only once this
        // reply has held itself for the quiet time, which follows how late
        // the radio answers.
        settleTimer_.start(replies_.quietMs());
        return;
    }
    goOn();
}

void TestModeLink::settled()
{
    if (asking_)
        return;
    if (!replies_.settle()) {
        askNow();
        return;
    }
    goOn();
}

// A good reply has been judged (and has held itself where it vouches for what
// the reply before carried): what follows.
void TestModeLink::goOn()
{
    const TestNext next = host_->goodReply(sentCommand_, sentStep_);
    if (held_) {
        // A command started meanwhile replaces what would have followed;
        // what this reply carries waits for that command's first reply.
        held_ = false;
        startNow(*command_, heldDelayMs_);
        return;
    }
    if (next.kind == TestNext::End)
        replies_.endOfCommand();
    follow(next);
}

void TestModeLink::follow(const TestNext &next)
{
    switch (next.kind) {
    case TestNext::End: emit idle(); return;
    case TestNext::Command:
        *command_ = next.number;
        step_ = 1;
        break;
    case TestNext::Step: step_ = next.number; break;
    }
    sendTimer_.start(next.delayMs);
}

void TestModeLink::replyTimeout()
{
    replyTimer_.stop();
    if (asking_)
        return;
    if (replies_.arrivedInTime())
        return;
    // Nothing came in time, or what came was judged bad just now: the question.
    replyTimer_.stop();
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
        step_ = 1;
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
