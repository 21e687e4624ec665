#include "link/MainLink.h"

#include "link/DJJInfoForm.h"
#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/RadioFrames.h"
#include "link/TestEntryData.h"
#include "platform/AppHooks.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"

#include <QWidget>

namespace kova {

namespace fr = frames;

namespace {

enum class For { Info, Test, Both };
enum class Frame {
    ModeWord,
    IdentRequest,
    Ack,
    RadioInfoRequest,
    TuningDataRequest,
    InfoExtraRequest,
    TestChannelRequest,
    End
};
using Check = ReplyExpect::Check;
enum class Action {
    None,
    StoreInfo,        // the information block into RadioInfoData
    StoreTuning,      // the tuning block into the image and the test-point values
    ReadTestChannel,  // the test channel's texts, compared with the image's
    CountTestChannel, // the next test channel, once its acknowledgement came
};

constexpr uint8_t kIdentMark = 0x50; // first byte of the radio's identity
constexpr int kReplyTimeoutMs = 200;
constexpr int kAskNowMs = 1;
constexpr int kBoxLookMs = 20; // how often a pending hand-over looks whether the user's box is answered
constexpr int kTestChannels = 16;
constexpr int kEnd = 0; // no further step: the exchange ends

} // namespace

struct MainLink::Step {
    int step;
    For branch;
    Frame frame;
    int replyLength; // receive threshold and bytes taken
    Action does;     // done with a good reply (what it carries: once the reply after it has held)
    Check check;
    int expected; // first byte or length of a good reply
    int next;     // step armed on a good reply, after `delayMs`
    int delayMs;
};

static const MainLink::Step kSteps[] = {
    // step branch     frame                      reply does                       check             expected     next
    // delay
    {1, For::Info, Frame::ModeWord, 1, Action::None, Check::FirstByte, fr::AckByte, 2, 60},
    {1, For::Test, Frame::ModeWord, 1, Action::None, Check::FirstByte, fr::AckByte, 2, 60},
    {2, For::Both, Frame::IdentRequest, fr::IdentReplyLength, Action::None, Check::FirstByte, kIdentMark, 3, 1},
    {3, For::Both, Frame::Ack, 1, Action::None, Check::FirstByte, fr::AckByte, 4, 10},
    {4, For::Info, Frame::RadioInfoRequest, fr::RadioInfoReplyLength, Action::StoreInfo, Check::Length,
     fr::RadioInfoReplyLength, 5, 3},
    {4, For::Test, Frame::TuningDataRequest, fr::TuningBlockLength, Action::StoreTuning, Check::AnyByte, 0, 5, 5},
    {5, For::Both, Frame::Ack, 1, Action::None, Check::FirstByte, fr::AckByte, 6, 5},
    {6, For::Info, Frame::InfoExtraRequest, fr::InfoExtraReplyLength, Action::None, Check::Length,
     fr::InfoExtraReplyLength, 7, 3},
    {6, For::Test, Frame::TestChannelRequest, fr::TestChannelReplyLength, Action::ReadTestChannel, Check::AnyByte, 0, 7,
     5},
    {7, For::Info, Frame::Ack, 1, Action::None, Check::FirstByte, fr::AckByte, 8, 5},
    {7, For::Test, Frame::Ack, 1, Action::CountTestChannel, Check::FirstByte, fr::AckByte, 6, 5},
    {8, For::Info, Frame::End, 1, Action::None, Check::FirstByte, fr::AckByte, kEnd, 0},
};

MainLink *MainLink::of(QWidget *mainWindow)
{
    if (auto *link = mainWindow->findChild<MainLink *>(QString(), Qt::FindDirectChildrenOnly))
        return link;
    return new MainLink(mainWindow);
}

MainLink::MainLink(QWidget *mainWindow) : QObject(mainWindow), mainWindow_(mainWindow)
{
    sendTimer_.setSingleShot(true);
    sendTimer_.setTimerType(Qt::PreciseTimer);
    replyTimer_.setSingleShot(true);
    replyTimer_.setTimerType(Qt::PreciseTimer);
    handOverTimer_.setSingleShot(true);
    connect(&sendTimer_, &QTimer::timeout, this, &MainLink::sendTick);
    connect(&handOverTimer_, &QTimer::timeout, this, &MainLink::handOverOnceNoBoxIsOpen);
    connect(&replyTimer_, &QTimer::timeout, this, &MainLink::replyTimeout);
    connect(&port_, &SerialPort::commEvent, this, &MainLink::onCommEvent);
}

MainLink::~MainLink()
{
    if (Link().exchange == this)
        Link().exchange = nullptr;
}

void MainLink::startRadioInfo() { start(Branch::Info); }

void MainLink::startTestMode(std::function<void()> openTestWindow)
{
    openTestWindow_ = std::move(openTestWindow);
    start(Branch::Test);
}

void MainLink::start(Branch branch)
{
    branch_ = branch;
    sendTimer_.stop();
    replyTimer_.stop();
    handOverTimer_.stop(); // a hand-over still waiting for the user is dropped
    handOverWindow_ = nullptr;
    PrepareLinkPort(port_);
    if (!EnsureLinkPortOpen(port_)) {
        portFailure();
        return;
    }
    port_.clearInBuffer();
    port_.clearOutBuffer();
    beginAttempt();
    replies_.startExchange(kReplyTimeoutMs); // how late this radio answers is measured anew; Retry keeps it
    running_ = true;
    Link().exchange = this;
    outcome_ = Outcome::Running;
    sendTimer_.start(100);
}

void MainLink::beginAttempt()
{
    step_ = 1;
    index_ = 1;
    mismatch_ = false;
    replies_.reset();
}

void MainLink::stopRunning(Outcome outcome)
{
    sendTimer_.stop();
    handOverTimer_.stop();
    running_ = false;
    outcome_ = outcome;
    if (Link().exchange == this)
        Link().exchange = nullptr;
}

const MainLink::Step &MainLink::currentStep() const
{
    const For branch = branch_ == Branch::Info ? For::Info : For::Test;
    for (const Step &s : kSteps)
        if (s.step == step_ && (s.branch == branch || s.branch == For::Both))
            return s;
    return kSteps[0];
}

QByteArray MainLink::frameFor(const Step &step) const
{
    switch (step.frame) {
    case Frame::ModeWord: return QByteArray(branch_ == Branch::Info ? fr::InfoModeWord : fr::TestModeWord);
    case Frame::IdentRequest: return QByteArray(1, char(fr::IdentRequest));
    case Frame::Ack: return QByteArray(1, char(fr::AckByte));
    case Frame::RadioInfoRequest:
        return QByteArray(reinterpret_cast<const char *>(fr::RadioInfoRequest), sizeof fr::RadioInfoRequest);
    case Frame::TuningDataRequest: return QByteArray(1, char(fr::TuningDataRequest));
    case Frame::InfoExtraRequest: return QByteArray(1, char(fr::InfoExtraRequest));
    case Frame::TestChannelRequest: return QByteArray(1, char(fr::TestChannelRequest)).append(char(index_));
    case Frame::End: return QByteArray(1, char(fr::EndCommand));
    }
    return QByteArray();
}

void MainLink::sendTick()
{
    if (waitingForUser_ || !running_)
        return;
    if (!EnsureLinkPortOpen(port_)) {
        portFailure();
        return;
    }
    sendTimer_.stop();
    // The reply the exchange went on from has held itself: what the reply
    // before it carried (the last test channel) is stored now, before the
    // next frame is chosen.
    if (!replies_.settle()) {
        replyTimer_.start(kAskNowMs);
        return;
    }
    if (branch_ == Branch::Test && step_ == 6 && (mismatch_ || index_ > kTestChannels)) {
        endChecks();
        return;
    }
    const Step &step = currentStep();
    Link().txBuffer = frameFor(step);
    ReplyExpect expect;
    expect.length = step.replyLength;
    expect.check = step.check;
    expect.value = step.expected;
    expect.waitOn = step.step == 1; // the mode word: a later 0x06 is still taken
    if (!replies_.send(Link().txBuffer, expect)) {
        // A byte came after the reply the exchange went on from: the question
        // follows in place of this frame, and nothing of that reply is kept.
        replyTimer_.start(kAskNowMs);
        return;
    }
    replyTimer_.start(kReplyTimeoutMs);
}

void MainLink::onCommEvent(int event)
{
    if (event == SerialPort::ComEvReceive)
        receiveReply();
}

void MainLink::receiveReply()
{
    if (waitingForUser_ || !running_ || !port_.isOpen())
        return;
    const Step &step = currentStep();
    // What the reply carries is taken whole now, with the test channel it answers.
    const ReplyRule::Verdict verdict = replies_.judge([this, action = step.does, n = index_](const QByteArray &reply) {
        if (action == Action::None || action == Action::CountTestChannel)
            return ReplyRule::Use(); // it carries nothing
        return ReplyRule::Use([this, action, n, reply] { store(int(action), n, reply); });
    });
    if (verdict == ReplyRule::Verdict::NotYet)
        return;
    replyTimer_.stop();
    if (verdict == ReplyRule::Verdict::Bad) {
        // The mode word waits on, the time-out running anew from the wrong
        // byte; any other bad reply brings the question at once.
        replyTimer_.start(replies_.closed() ? kAskNowMs : kReplyTimeoutMs);
        return;
    }
    if (step.next == kEnd) {
        showRadioInfo();
        return;
    }
    if (step.does == Action::CountTestChannel)
        ++index_;
    step_ = step.next;
    sendTimer_.start(replies_.nextFrameDelay(step.delayMs));
}

// What a good reply carries, once the reply after it has held itself; `n` is
// the test channel the reply answered.
void MainLink::store(int action, int n, const QByteArray &reply)
{
    switch (Action(action)) {
    case Action::None:
    case Action::CountTestChannel: break; // nothing carried
    case Action::StoreInfo: GetDJJInfo(reply); break;
    case Action::StoreTuning: UnpackTuningBlock(reply); break;
    case Action::ReadTestChannel:
        FormatTestChannel(n, reply);
        if (!CompareTestChannel(n, reply))
            mismatch_ = true;
        break;
    }
}

// Once the last test channel asked for has been acknowledged and its
// acknowledgement has held: stop at a mismatch, else hand the radio over
// after the sixteenth.
void MainLink::endChecks()
{
    if (mismatch_)
        testChannelMismatch();
    else
        handOverToTestWindow();
}

void MainLink::testChannelMismatch()
{
    stopRunning(Outcome::Mismatch);
    // The radio is in test mode: the end command takes it out before the port closes.
    SendEndCommand(port_, kReplyTimeoutMs);
    port_.close();
    PauseBlocking(10);
    const QString crlf = QStringLiteral("\r\n");
    const QString text = Language::flag()
                             ? QStringLiteral("测试频率不匹配。") + crlf + QStringLiteral("执行\"从对讲机读取数据\"") +
                                   crlf + QStringLiteral("或\"向对讲机写入数据\"。")
                             : QStringLiteral("Test Frequency mismatch.") + crlf +
                                   QStringLiteral("Execute read data from radio") + crlf +
                                   QStringLiteral("or write to radio.");
    waitingForUser_ = true;
    ShowMessage(text, LangText("警告", "Error"), MsgButtons::Ok, MsgIcon::Critical, 1, mainWindow_);
    waitingForUser_ = false;
}

void MainLink::handOverToTestWindow() { endWithWindow(Outcome::TestHandedOver, openTestWindow_); }

void MainLink::showRadioInfo()
{
    endWithWindow(Outcome::InfoShown, [] { (new DJJInfoForm)->show(); });
}

// A good end: the port is closed, and the exchange hands over to the window
// that follows once the user has no box left open: the main window is then
// disabled, and the window shown enables it again when it closes. A box open
// when the main window is disabled would be disabled with it, and could be
// neither answered nor closed, nor could the window behind it be used.
void MainLink::endWithWindow(Outcome outcome, std::function<void()> showWindow)
{
    replies_.endOfCommand();
    sendTimer_.stop();
    replyTimer_.stop();
    running_ = false; // nothing more is sent or taken; the exchange still holds the radio
    port_.close();
    PauseBlocking(30);
    handOverOutcome_ = outcome;
    handOverWindow_ = std::move(showWindow);
    handOverOnceNoBoxIsOpen();
}

void MainLink::handOverOnceNoBoxIsOpen()
{
    if (ModalBoxOpen()) {
        handOverTimer_.start(kBoxLookMs);
        return;
    }
    const std::function<void()> showWindow = std::move(handOverWindow_);
    handOverWindow_ = nullptr;
    stopRunning(handOverOutcome_);
    CallHook(Hooks().setMainWindowEnabled, false);
    if (showWindow)
        showWindow();
}

void MainLink::replyTimeout()
{
    replyTimer_.stop();
    if (waitingForUser_ || !running_)
        return;
    if (replies_.arrivedInTime())
        return;
    // Nothing came in time, or what came was judged bad just now: the question.
    sendTimer_.stop();
    replyTimer_.stop();
    if (!EnsureLinkPortOpen(port_)) {
        portFailure();
        return;
    }
    const MsgAnswer answer = AskLinkRetry(mainWindow_, waitingForUser_);
    beginAttempt(); // nothing of the failed attempt is kept
    if (answer == MsgAnswer::Retry) {
        // The whole exchange again, from the mode-entry word of the same branch.
        port_.clearInBuffer();
        port_.clearOutBuffer();
        sendTimer_.start(50);
        return;
    }
    // Cancel: nothing is sent; the radio stays where the exchange left it.
    stopRunning(Outcome::Cancelled);
    port_.close();
}

// The port cannot be opened (missing, in use, unplugged): the time-out
// question; Retry starts the same exchange again, Cancel leaves the link idle.
void MainLink::portFailure()
{
    replyTimer_.stop();
    port_.close();
    stopRunning(Outcome::Cancelled);
    const MsgAnswer answer = AskLinkRetry(mainWindow_, waitingForUser_);
    if (answer == MsgAnswer::Retry)
        QTimer::singleShot(0, this, [this, branch = branch_] { start(branch); });
}

} // namespace kova
