#pragma once
// The main window's own serial link, for the two short exchanges that are not
// memory transfers: the radio information (Tools > Radio Information) and the
// entry into the radio's service test mode (Program > Test Mode).
//
// Like the programming session it walks a table of steps: a one-shot send
// timer sends the frame of the current step, the receive event judges the
// reply (ReplyRule) and arms the next step, a one-shot reply timer (200 ms)
// turns a missing or wrong reply into the Retry/Cancel question. What a reply
// carries (the information block, the tuning block, a test channel) is
// stored only once the reply after it has been judged good and has held
// itself. The link keeps its own step and test channel: the main window
// refuses the exit, and the commands that would take the port or copy the
// image, while it runs (Link().exchange names it). The main window stays
// enabled while it runs. At its end the port is closed and, once no box the
// user has open is left to answer (a refusal, a file dialog, a question of
// an editor window), the main window is disabled and the radio
// information window, or the test-mode window, is shown; that window enables
// the main window again when it closes. Until then the exchange still counts
// as running.
#include "link/ReplyRule.h"
#include "platform/SerialPort.h"

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

namespace kova {

class MainLink : public QObject {
    Q_OBJECT
public:
    enum class Branch { Info, Test };
    enum class Outcome { None, Running, InfoShown, TestHandedOver, Mismatch, Cancelled };
    struct Step; // one row of the step table

    // The link of a main window: a child of it, made on first use.
    static MainLink *of(QWidget *mainWindow);
    ~MainLink() override;

    // RadioInfoSession: the mode-entry word for information, the identity,
    // the 34-byte information block, the 10-byte extra reply, the end command;
    // then the radio information window.
    void startRadioInfo();
    // TestModeEntry: the test-mode word, the identity, the 62-byte tuning
    // block, the sixteen test channels each checked against the image; then
    // `openTestWindow` shows the test-mode window with the radio in test mode.
    void startTestMode(std::function<void()> openTestWindow);

    Outcome outcome() const { return outcome_; }
    SerialPort &port() { return port_; }

private:
    explicit MainLink(QWidget *mainWindow);
    void start(Branch branch);
    const Step &currentStep() const;
    void sendTick();
    QByteArray frameFor(const Step &step) const;
    void onCommEvent(int event);
    void receiveReply();
    void beginAttempt();
    void stopRunning(Outcome outcome);
    void store(int action, int n, const QByteArray &reply);
    void endChecks();
    void testChannelMismatch();
    void handOverToTestWindow();
    void showRadioInfo();
    void endWithWindow(Outcome outcome, std::function<void()> showWindow);
    void handOverOnceNoBoxIsOpen();
    void replyTimeout();
    void portFailure();

    QWidget *mainWindow_;
    SerialPort port_; // MSComm1
    ReplyRule replies_{port_};
    QTimer sendTimer_;             // ctrTimer
    QTimer replyTimer_;            // OverTimer
    QTimer handOverTimer_;         // looks again whether a box of the user's is still open
    Branch branch_ = Branch::Info; // RadioInfoMode
    int step_ = 1;                 // the step of the exchange
    int index_ = 1;                // the test channel asked for
    bool mismatch_ = false;        // a test channel read differs from the image's
    bool running_ = false;
    bool waitingForUser_ = false; // a question is on screen: nothing moves on
    Outcome outcome_ = Outcome::None;
    std::function<void()> openTestWindow_;
    // The end the exchange came to, and the window that follows it, while a
    // box of the user's is still open.
    Outcome handOverOutcome_ = Outcome::None;
    std::function<void()> handOverWindow_;
};

} // namespace kova
