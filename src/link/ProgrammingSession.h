#pragma once
// The serial exchange that reads the radio's memory image or writes it back.
//
// One state machine walks the table of steps (frame sent, receive threshold,
// bytes taken, check, next step and delay). A one-shot send timer sends the
// frame of the current step; the serial control's receive event judges the
// reply (as every link does: ReplyRule) and arms the next step; a one-shot
// reply timer turns a missing or wrong reply into the Retry/Cancel question.
// A read fills a staging copy of the image, which replaces the image only
// when the read has completed, and a write says it has completed only when
// each of its frames was acknowledged in turn.
#include "link/ReplyRule.h"
#include "model/FrameData.h"
#include "platform/SerialPort.h"

#include <QObject>
#include <QTimer>

class QProgressBar;
class QWidget;

namespace kova {

enum class LinkDir { Read = 0, Write = 1 };

class ProgrammingSession : public QObject {
    Q_OBJECT
public:
    enum class Outcome { None, ReadCompleted, WriteCompleted, Aborted, Cancelled };
    struct Step; // one row of the step table

    // `window` is the dialog the session runs in (parent of its message
    // boxes); `progress` its progress bar.
    ProgrammingSession(QWidget *window, QProgressBar *progress);
    ~ProgrammingSession() override;

    // The dialog's load: buffer sizes, the port opened once to clear it and
    // closed again, both timers stopped.
    void prepare();
    // OK: starts the exchange from the handshake.
    void start();
    void closePort();

    bool running() const { return running_; }   // TransferRunning
    bool finished() const { return finished_; } // TransferFinished
    Outcome outcome() const { return outcome_; }
    SerialPort &port() { return port_; }
    const FrameData &staging() const { return staging_; }

signals:
    // The OK and Cancel buttons are enabled (idle) or disabled (running).
    void buttonsEnabled(bool enabled);
    // The exchange has ended; the dialog unloads itself now.
    void unloadRequested();

private:
    const Step &currentStep() const;
    LinkDir direction() const;
    int replyTimeoutMs() const;

    void beginAttempt();
    void sendTick();
    QByteArray frameFor(const Step &step);
    void onCommEvent(int event);
    void receiveReply();
    void doAction(int action, int &next, int &delayMs);
    void carry(int action, int block, const QByteArray &reply);
    void advanceLinkAddress();
    void stepProgress();
    bool modelMismatch(const QByteArray &ident) const;
    void checkCompletion();
    void completeTransfer(bool read);
    void abortTransfer();
    void replyTimeout();
    void portFailure();
    bool ensurePortOpen();

    QWidget *window_;
    QProgressBar *progress_;
    SerialPort port_;
    ReplyRule replies_{port_};
    QTimer sendTimer_;  // ctrTimer
    QTimer replyTimer_; // messageTimer
    bool running_ = false;
    bool finished_ = false;
    bool waitingForUser_ = false; // a question is on screen: nothing moves on
    bool lastBlockAcked_ = false;
    int step_ = 1;  // the step of the exchange
    int index_ = 1; // the block (read) or frame (write) now asked for or sent
    int addrHigh_ = 0;
    int addrLow_ = 0;
    QByteArray identText_;
    FrameData staging_; // read: what the radio sent; write: the image being sent
    Outcome outcome_ = Outcome::None;
    LinkDir dir_ = LinkDir::Read; // fixed when OK starts the exchange
};

// The write plan: frame `index` (1-49) for the address high/low it goes to.
QByteArray BuildWriteFrame(int index, int addrHigh, int addrLow, const FrameData &image);

} // namespace kova
