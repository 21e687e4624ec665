#include "link/ProgrammingSession.h"

#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/RadioFrames.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"

#include <QProgressBar>
#include <QWidget>

namespace kova {

namespace fr = frames;

namespace {

enum class Dir { Read, Write, Both };
enum class Frame { Handshake, IdentRequest, Ack, ReadRequest, WriteFrame, EndOrAck, End };
using Check = ReplyExpect::Check;
enum class OnBad {
    KeepWaiting, // the reply timer runs on; its question follows when it runs out
    WaitAgain,   // the reply timer starts again
    AskNow,      // the question follows at once
    Ignore,
};
enum Action {
    NoAction,
    StoreBlock,      // read: the block's data into the staging image (carried)
    CountWriteFrame, // write: next frame number, address and progress
    StoreIdent,      // the identity; read: its band and model bytes (carried)
    ModelCheck,      // write, before the first frame: warn when the radio is another model
    CountReadBlock,  // read: next block number, address and progress
    NextWriteFrame,  // write: after the last frame, the end command
};

constexpr int kAllWaiting = 0; // InputLen 0: take every byte waiting
constexpr int kNotAwaited = -1;
constexpr int kNoNextStep = 0;
constexpr int kFastTimeoutMs = 3;
constexpr int kReadFrames = 17;
constexpr int kReadBlocks = 16;
constexpr int kWriteFrames = 49;

} // namespace

// One step of the exchange, as the sender and the receiver walk it.
struct ProgrammingSession::Step {
    int step;
    Dir dir;
    Frame frame;
    Action atSend; // done just before the frame goes out, once what the replies before it carried has been used
    int take;      // bytes taken from the reply, once that many wait; kAllWaiting: every byte waiting,
                   // once one has come; kNotAwaited: no reply is awaited
    Action before; // done once the reply is taken, good or bad
    Check check;
    int expected;   // first byte or length of a good reply
    Action carries; // what a good reply carries, used once the reply after it has held
    Action after;   // done on a good reply
    int next;       // step armed on a good reply, after `delayMs`
    int delayMs;
    bool replyTimed; // the reply timer runs from the send
    OnBad onBad;
};

static const ProgrammingSession::Step kSteps[] = {
    // step dir        frame              at send     take         before           check             expected
    // carries     after           next delay timed onBad
    {1, Dir::Both, Frame::Handshake, NoAction, kAllWaiting, NoAction, Check::FirstByte, fr::AckByte, NoAction, NoAction,
     2, 2, true, OnBad::WaitAgain},
    {2, Dir::Both, Frame::IdentRequest, NoAction, 8, NoAction, Check::Length, 8, StoreIdent, NoAction, 3, 1, true,
     OnBad::KeepWaiting},
    {3, Dir::Both, Frame::Ack, NoAction, 1, NoAction, Check::FirstByte, fr::AckByte, NoAction, NoAction, 4, 10, true,
     OnBad::KeepWaiting},
    {4, Dir::Read, Frame::ReadRequest, NoAction, 68, NoAction, Check::FirstByte, fr::WriteBlockFrame, StoreBlock,
     NoAction, 5, 40, true, OnBad::AskNow},
    {5, Dir::Read, Frame::Ack, NoAction, 1, NoAction, Check::FirstByte, fr::AckByte, NoAction, CountReadBlock, 4, 15,
     true, OnBad::AskNow},
    {6, Dir::Read, Frame::End, NoAction, 1, NoAction, Check::FirstByte, fr::AckByte, NoAction, NoAction, kNoNextStep, 0,
     false, OnBad::Ignore},
    {4, Dir::Write, Frame::WriteFrame, ModelCheck, 1, CountWriteFrame, Check::FirstByte, fr::AckByte, NoAction,
     NextWriteFrame, 4, 5, true, OnBad::AskNow},
    {5, Dir::Write, Frame::EndOrAck, NoAction, kNotAwaited, NoAction, Check::FirstByte, fr::AckByte, NoAction, NoAction,
     kNoNextStep, 0, true, OnBad::Ignore},
    {6, Dir::Write, Frame::End, NoAction, 1, NoAction, Check::FirstByte, fr::AckByte, NoAction, NoAction, kNoNextStep,
     0, false, OnBad::Ignore},
};

QByteArray BuildWriteFrame(int index, int addrHigh, int addrLow, const FrameData &image)
{
    static const uint8_t kFirstFrame[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                            0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x03, 0xFF};
    QByteArray data;
    if (index == 1)
        data = QByteArray(reinterpret_cast<const char *>(kFirstFrame), 16);
    else if (index <= 24)
        data = image.range(16 * (index - 1), 16);
    else if (index <= 28)
        data = image.range(0x1B8 + 16 * (index - 25), 16);
    else if (index == 29)
        data = image.range(0x1F8, 8);
    else
        data = image.range(0x200 + 16 * (index - 30), 16);
    QByteArray frame;
    frame.append(char(fr::WriteBlockFrame));
    frame.append(char(addrHigh));
    frame.append(char(addrLow));
    frame.append(char(data.size()));
    frame.append(data);
    return frame;
}

ProgrammingSession::ProgrammingSession(QWidget *window, QProgressBar *progress) : window_(window), progress_(progress)
{
    sendTimer_.setSingleShot(true);
    sendTimer_.setTimerType(Qt::PreciseTimer);
    replyTimer_.setSingleShot(true);
    replyTimer_.setTimerType(Qt::PreciseTimer);
    connect(&sendTimer_, &QTimer::timeout, this, &ProgrammingSession::sendTick);
    connect(&replyTimer_, &QTimer::timeout, this, &ProgrammingSession::replyTimeout);
    connect(&port_, &SerialPort::commEvent, this, &ProgrammingSession::onCommEvent);
}

ProgrammingSession::~ProgrammingSession() { closePort(); }

LinkDir ProgrammingSession::direction() const { return dir_; }

int ProgrammingSession::replyTimeoutMs() const { return direction() == LinkDir::Read ? 300 : 200; }

const ProgrammingSession::Step &ProgrammingSession::currentStep() const
{
    const Dir dir = direction() == LinkDir::Read ? Dir::Read : Dir::Write;
    for (const Step &s : kSteps)
        if (s.step == step_ && (s.dir == dir || s.dir == Dir::Both))
            return s;
    return kSteps[0];
}

void ProgrammingSession::prepare()
{
    port_.setInBufferSize(1024);
    port_.setOutBufferSize(512);
    ensurePortOpen(); // a port that cannot be opened is reported when OK starts
    port_.setInputMode(SerialPort::InputModeBinary);
    port_.clearInBuffer();
    port_.clearOutBuffer();
    port_.close();
    sendTimer_.stop();
    replyTimer_.stop();
    finished_ = false;
    running_ = false;
}

void ProgrammingSession::closePort() { port_.close(); }

bool ProgrammingSession::ensurePortOpen() { return EnsureLinkPortOpen(port_); }

void ProgrammingSession::beginAttempt()
{
    index_ = 1;
    step_ = 1;
    addrHigh_ = 0;
    addrLow_ = 0;
    lastBlockAcked_ = false;
    identText_.clear();
    staging_ = Image();
    replies_.reset();
}

void ProgrammingSession::start()
{
    dir_ = Link().linkDirection == 0 ? LinkDir::Read : LinkDir::Write;
    beginAttempt();
    replies_.startExchange(replyTimeoutMs()); // how late this radio answers is measured anew; Retry keeps it
    port_.close();
    port_.setInBufferSize(1024);
    port_.setOutBufferSize(512);
    outcome_ = Outcome::None;
    running_ = true;
    finished_ = false;
    emit buttonsEnabled(false);
    if (!ensurePortOpen()) {
        portFailure();
        return;
    }
    port_.setRThreshold(0);
    port_.setInputMode(SerialPort::InputModeBinary);
    port_.clearInBuffer();
    port_.clearOutBuffer();
    sendTimer_.start(10);
}

QByteArray ProgrammingSession::frameFor(const Step &step)
{
    switch (step.frame) {
    case Frame::Handshake: return QByteArray(fr::ProgHandshake);
    case Frame::IdentRequest: return QByteArray(1, char(fr::IdentRequest));
    case Frame::Ack: return QByteArray(1, char(fr::AckByte));
    case Frame::ReadRequest: {
        const char request[] = {char(fr::ReadBlockRequest), char(addrHigh_), char(addrLow_), char(fr::BlockLength)};
        return QByteArray(request, sizeof request);
    }
    case Frame::WriteFrame: return BuildWriteFrame(index_, addrHigh_, addrLow_, staging_);
    case Frame::EndOrAck: return QByteArray(1, char(index_ == kWriteFrames + 1 ? fr::EndCommand : fr::AckByte));
    case Frame::End: return QByteArray(1, char(fr::EndCommand));
    }
    return QByteArray();
}

void ProgrammingSession::sendTick()
{
    if (waitingForUser_ || finished_)
        return;
    if (!ensurePortOpen()) {
        // The port went away (cable pulled): the time-out question at once.
        sendTimer_.stop();
        replyTimer_.start(kFastTimeoutMs);
        return;
    }
    sendTimer_.stop();
    replyTimer_.stop();
    // The reply the exchange went on from has held itself: what the reply
    // before it carried (the identity) is used now, before the frame.
    if (!replies_.settle()) {
        replyTimer_.start(kFastTimeoutMs);
        return;
    }
    int next = step_;
    int delayMs = 0;
    doAction(currentStep().atSend, next, delayMs);
    step_ = next;

    const Step &step = currentStep();
    Link().txBuffer = frameFor(step);
    ReplyExpect expect;
    expect.length = step.take;
    expect.check = step.take == kNotAwaited ? Check::None : step.check;
    expect.value = step.expected;
    expect.waitOn = step.onBad == OnBad::WaitAgain;
    if (!replies_.send(Link().txBuffer, expect)) {
        // A byte came after the reply the exchange went on from: that reply
        // was no clean one, and the question follows in place of this frame.
        replyTimer_.start(kFastTimeoutMs);
        return;
    }
    if (step.replyTimed)
        replyTimer_.start(replyTimeoutMs());
    checkCompletion();
}

void ProgrammingSession::onCommEvent(int event)
{
    if (event == SerialPort::ComEvReceive)
        receiveReply();
}

void ProgrammingSession::receiveReply()
{
    // While a question is on screen or once the exchange is over, nothing
    // that comes moves the exchange on.
    if (waitingForUser_ || !running_ || finished_ || !port_.isOpen())
        return;
    const Step &step = currentStep();
    // What the reply carries is taken whole now, with the block it answers.
    const ReplyRule::Verdict verdict =
        replies_.judge([this, action = step.carries, block = index_](const QByteArray &reply) {
            return action == NoAction ? ReplyRule::Use()
                                      : ReplyRule::Use([this, action, block, reply] { carry(action, block, reply); });
        });
    if (verdict == ReplyRule::Verdict::NotYet)
        return;
    int next = step.next;
    int delayMs = step.delayMs;
    doAction(step.before, next, delayMs);

    if (verdict == ReplyRule::Verdict::Bad) {
        switch (step.onBad) {
        case OnBad::WaitAgain: replyTimer_.start(replyTimeoutMs()); break; // a later 0x06 is still taken
        case OnBad::AskNow:
            sendTimer_.stop();
            replyTimer_.start(kFastTimeoutMs);
            break;
        case OnBad::KeepWaiting: // the reply timer runs on; its question follows
        case OnBad::Ignore: break;
        }
        return;
    }

    replyTimer_.stop();
    doAction(step.after, next, delayMs);
    if (finished_ || !running_)
        return;
    if (next == kNoNextStep) {
        replies_.endOfCommand();
        return;
    }
    step_ = next;
    sendTimer_.start(replies_.nextFrameDelay(delayMs));
}

// What a good reply carries, once the reply after it has held.
void ProgrammingSession::carry(int action, int block, const QByteArray &reply)
{
    switch (action) {
    case StoreBlock:
        if (block >= 1 && block <= kReadBlocks) // the seventeenth repeats the last: dropped
            for (int i = 0; i + 4 < reply.size() && i < fr::BlockLength; ++i)
                staging_.setElement(block - 1, i, uint8_t(reply[i + 4]));
        break;
    case StoreIdent:
        identText_ = reply;
        if (direction() == LinkDir::Read) {
            staging_.set(addr::BandCode, uint8_t(reply[5]));
            staging_.set(addr::ModelCode, uint8_t(reply[6]));
        }
        break;
    default: break;
    }
}

void ProgrammingSession::doAction(int action, int &next, int &delayMs)
{
    const bool read = direction() == LinkDir::Read;
    switch (action) {
    case NoAction: break;
    case StoreBlock:
    case StoreIdent: break; // carried
    case CountWriteFrame:
        ++index_;
        advanceLinkAddress();
        stepProgress();
        break;
    case ModelCheck:
        if (!read && index_ == 1 && modelMismatch(identText_)) {
            waitingForUser_ = true;
            const MsgAnswer answer =
                ShowMessage(LangText("机型类型错误。是否改写？", "Model type is wrong.Overwrite?"),
                            LangText("警告", "Warning"), MsgButtons::OkCancel, MsgIcon::Exclamation, 2, window_);
            waitingForUser_ = false;
            if (answer != MsgAnswer::Ok)
                next = 6;
        }
        break;
    case CountReadBlock:
        if (index_ == kReadFrames)
            lastBlockAcked_ = true;
        ++index_;
        stepProgress();
        advanceLinkAddress();
        if (lastBlockAcked_) {
            next = 6;
            delayMs = 250;
        }
        break;
    case NextWriteFrame:
        if (index_ == kWriteFrames + 1) {
            next = 5;
            delayMs = 10;
        }
        break;
    }
}

bool ProgrammingSession::modelMismatch(const QByteArray &ident) const
{
    if (ident.size() < 7)
        return true; // no identity: not known to be this model
    const uint8_t band = uint8_t(ident[5]);
    const uint8_t model = uint8_t(ident[6]);
    // A radio reporting model byte 0x33 matches any model.
    return band != staging_.at(addr::BandCode) || (model != staging_.at(addr::ModelCode) && model != 0x33);
}

void ProgrammingSession::advanceLinkAddress()
{
    if (direction() == LinkDir::Read) {
        if (index_ <= kReadBlocks)
            addrLow_ += fr::BlockLength; // the seventeenth request repeats the last block
    } else {
        addrLow_ += 16;
        if (index_ == 25) {
            addrHigh_ = 0x01;
            addrLow_ = 0xB8;
            return;
        }
        if (index_ == 30) {
            addrHigh_ = 0x02;
            addrLow_ = 0x00;
            return;
        }
    }
    if (addrLow_ >= 256) {
        addrLow_ -= 256;
        addrHigh_ += 1;
    }
}

void ProgrammingSession::stepProgress()
{
    if (progress_ && progress_->value() < progress_->maximum())
        progress_->setValue(progress_->value() + 1);
}

void ProgrammingSession::checkCompletion()
{
    const bool read = direction() == LinkDir::Read;
    if (read && step_ == 6 && index_ >= kReadFrames)
        completeTransfer(true);
    else if (!read && (step_ == 5 || step_ == 6) && index_ >= kWriteFrames + 1)
        completeTransfer(false);
    else if (!read && step_ == 6 && index_ < kWriteFrames + 1)
        abortTransfer();
}

void ProgrammingSession::completeTransfer(bool read)
{
    Link().linkDirection = 55;
    replyTimer_.stop();
    WaitProcessingEvents(50); // the end command's acknowledgement is taken meanwhile
    port_.close();
    PauseBlocking(20);
    waitingForUser_ = true;
    ShowMessage(read ? LangText("读取完毕", "Reading Completed") : LangText("写入完毕", "Writing Completed"), QString(),
                MsgButtons::Ok, MsgIcon::Information, 1, window_);
    waitingForUser_ = false;
    Checks().priorityChInvalid = false;
    if (read) {
        // The document changes now, all at once.
        ReplaceImage(staging_);
        Model().imageFromRadio = true;
        CallHook(Hooks().showAllChData);
        CallHook(Hooks().setDataFileName, QStringLiteral("PELK-470.dat"));
        CallHook(Hooks().refreshMainTitle);
        outcome_ = Outcome::ReadCompleted;
    } else {
        Checks().pttCodeCheck = false;
        Checks().fleetOwnInvalid = false;
        outcome_ = Outcome::WriteCompleted;
    }
    finished_ = true;
    replyTimer_.start(2);
}

void ProgrammingSession::abortTransfer()
{
    finished_ = true;
    outcome_ = Outcome::Aborted;
    WaitProcessingEvents(30);
    replyTimer_.start(50);
}

void ProgrammingSession::replyTimeout()
{
    replyTimer_.stop();
    if (finished_) {
        emit unloadRequested();
        return;
    }
    if (waitingForUser_ || replies_.arrivedInTime())
        return;
    // Nothing came in time, or what came was judged bad just now: the
    // question, whatever the step would have waited for.
    sendTimer_.stop();
    replyTimer_.stop();
    PauseBlocking(100);
    ensurePortOpen(); // when the port is gone, Retry tries it again and Cancel ends all the same
    const MsgAnswer answer = AskLinkRetry(window_, waitingForUser_);

    if (answer == MsgAnswer::Retry) {
        // Everything starts again from the handshake.
        PauseBlocking(300);
        beginAttempt();
        if (progress_)
            progress_->setValue(0);
        port_.clearInBuffer();
        port_.clearOutBuffer();
        sendTimer_.start(30);
        return;
    }
    // Cancel: the exchange is over before the end command goes out, so the
    // radio's acknowledgement of it is not taken for the awaited reply.
    sendTimer_.stop();
    finished_ = true;
    outcome_ = Outcome::Cancelled;
    Link().txBuffer = QByteArray(1, char(fr::EndCommand));
    port_.output(Link().txBuffer);
    WaitProcessingEvents(30);
    emit buttonsEnabled(true);
    emit unloadRequested();
}

// The port cannot be opened when OK starts the exchange (missing, in use,
// unplugged): the user is told with the time-out question, and the session
// goes back to idle. Retry tries again from the start; Cancel leaves the
// dialog waiting for OK or Cancel. Once the exchange runs, a port that goes
// away is the time-out question's, whose Cancel ends the exchange.
void ProgrammingSession::portFailure()
{
    sendTimer_.stop();
    replyTimer_.stop();
    port_.close();
    running_ = false;
    finished_ = false;
    if (progress_)
        progress_->setValue(0);
    emit buttonsEnabled(true);
    const MsgAnswer answer = AskLinkRetry(window_, waitingForUser_);
    if (answer == MsgAnswer::Retry)
        QTimer::singleShot(0, this, &ProgrammingSession::start);
}

} // namespace kova
