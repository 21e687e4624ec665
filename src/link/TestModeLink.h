#pragma once
// The serial link of a window that talks to a radio in test mode: the
// test-mode window and the tuning windows. The frames of test mode and one
// walker that sends them.
//
// A window supplies its commands as a table of steps (TestLinkHost): for each
// command and step the frame to send and the reply it awaits, and for each
// good reply what follows. The walker sends the frame of the current step
// from a one-shot send timer, judges the reply on the serial control's
// receive event and arms the next step, and turns a missing or wrong reply
// (or a port that cannot be opened) into the Retry/Cancel question.
//
// One frame is in flight at a time: a command started while a frame awaits
// its reply is held until that reply has been judged (or its question
// answered), and then starts from its first step; the reply to an old frame
// is never judged as the reply to a new one. Replies are judged as in every
// link (ReplyRule): a reply is exactly its bytes, once one is judged bad
// nothing that comes after it moves the command on, and what a reply carries
// is used only once the reply after it has held itself: a reply that vouches
// for data is followed by the quiet time before the window acts on it (as
// long as the radio takes to answer, with a margin). A command started in the
// quiet time is held like one started while a frame awaits its reply.
#include "link/ReplyRule.h"
#include "platform/SerialPort.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QWidget;

namespace kova {

// The frames of test mode; `code` is the channel, signalling, item or point
// code the frame carries, `value` the value of a write.
enum class TestFrame {
    Nothing,
    Ack,
    TestChannel,
    TestSignal,
    PttOn,
    PttOff,
    Wide,
    Narrow,
    TuningData,
    TuneSelect,
    TuneWrite,
    TuneEnd,
    TuneRestoreEnd,
    TuneRead,
    TuneMeasure,
    End,
};
QByteArray TestFrameBytes(TestFrame frame, int code = 0, int value = 0);

enum class ReplyCheck {
    Ack,    // one byte, 06
    Length, // exactly `replyLength` bytes, content not checked
    AnyByte,
    None, // no reply awaited
};

// The frame of one step as it goes out.
struct TestSend {
    TestFrame frame = TestFrame::Nothing;
    int code = 0;
    int value = 0;
    int replyLength = 1;
    ReplyCheck check = ReplyCheck::Ack;
};

// What follows a good reply.
struct TestNext {
    enum Kind { End, Step, Command } kind = End;
    int number = 0; // the step, or the command
    int delayMs = 0;
};

// The three ways a table of steps goes on: the command ends, its step
// `step` follows, or the command `command` follows from its first step.
namespace next {
constexpr TestNext End{TestNext::End, 0, 0};
constexpr TestNext Step(int step, int delayMs) { return {TestNext::Step, step, delayMs}; }
constexpr TestNext Then(int command, int delayMs) { return {TestNext::Command, command, delayMs}; }
} // namespace next

class TestLinkHost {
public:
    virtual ~TestLinkHost() = default;
    // The frame of `step` of `command`, just before it is sent.
    virtual TestSend frameToSend(int command, int step) = 0;
    // A good reply (or none, for a frame whose reply is not awaited) to the
    // frame sent at `step` of `command`: what follows.
    virtual TestNext goodReply(int command, int step) = 0;
    // What a good reply of data (a check other than Ack) to the frame sent at
    // `step` of `command` carries. Asked when the reply is judged good; the
    // link runs what it returns only once the reply after it has been judged
    // good (at once when no frame follows), and drops it when that is bad.
    virtual ReplyRule::Use carried(int /*command*/, int /*step*/, const QByteArray & /*reply*/) { return {}; }
    // Cancel on the time-out question: the port is closed; the window closes.
    virtual void linkCancelled() = 0;
    // A time-out that is to close the window without the question.
    virtual bool closeWithoutQuestion() { return false; }
};

class TestModeLink : public QObject {
    Q_OBJECT
public:
    // `commandSlot` is where the running command's number lives (the
    // test-mode window's TestCommand, a tuning window's TuneAction);
    // `window` the parent of the question.
    TestModeLink(TestLinkHost *host, int *commandSlot, QWidget *window, int replyTimeoutMs);
    ~TestModeLink() override;

    // Buffer sizes, settings and binary input; the port opened once to clear
    // it and closed again (a port that cannot be opened is met at the first send).
    void prepare();
    // Starts `command` from its first step after `delayMs`; held while a
    // frame awaits its reply.
    void start(int command, int delayMs);
    // Stops both timers and forgets a held command.
    void stop();
    void closePort();
    // Discards received and unsent bytes.
    void clearBuffers();

    bool busy() const; // a frame is to be sent or awaits its reply
    // A frame awaits its reply, or the quiet time after a reply that vouches
    // for data runs.
    bool frameInFlight() const { return inFlight_ || settleTimer_.isActive(); }
    // The quiet time after a reply that vouches for data, as measured so far.
    int quietMs() const { return replies_.quietMs(); }
    bool asking() const { return asking_; }
    int step() const { return step_; } // the step of the running command
    // The transmitter may be keyed: a PTT-on frame went out and no PTT-off
    // frame has been acknowledged since.
    bool transmitterMayBeOn() const { return mayBeKeyed_; }
    SerialPort &port() { return port_; }

signals:
    // The command has ended (no further step).
    void idle();

private:
    void sendTick();
    void onCommEvent(int event);
    void receiveReply();
    void askNow(); // a wrong reply, or no port: the question at once
    void replyTimeout();
    void settled();
    void goOn();
    void follow(const TestNext &next);
    void startNow(int command, int delayMs);

    TestLinkHost *host_;
    int *command_;
    QWidget *window_;
    int replyTimeoutMs_;
    SerialPort port_;
    ReplyRule replies_{port_};
    QTimer sendTimer_;      // ctrTimer
    QTimer replyTimer_;     // tmrOverTime
    QTimer settleTimer_;    // the quiet time after a reply that vouches for data
    int step_ = 1;          // the step of the running command
    bool inFlight_ = false; // a frame awaits its reply
    bool asking_ = false;   // the question is on screen
    int sentCommand_ = 0;   // the command and step of the frame in flight
    int sentStep_ = 0;
    TestSend sent_;
    bool held_ = false; // a command started while a frame was in flight
    int heldDelayMs_ = 0;
    bool mayBeKeyed_ = false;
};

} // namespace kova
