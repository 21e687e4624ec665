#pragma once
// The test-mode window's commands as one table of steps (test channel, test
// signalling, PTT, tuning item, wide, narrow, exit), walked by the test-mode
// link (link/TestModeLink.h). The window supplies what the frames carry and
// shows what the replies change.
#include "link/TestModeLink.h"

namespace kova {

// What the commands need of the window.
class TestFormView {
public:
    virtual ~TestFormView() = default;
    virtual int chosenChannel() const = 0;      // the number in the channel list's text
    virtual int chosenSignalling() const = 0;   // the number in the signalling list's text
    virtual void showTransmitting(bool on) = 0; // the transmit or the receive indicators
    virtual void openTuningWindow() = 0;        // the tuning item was selected in the radio
    virtual void exitReached() = 0;             // the end command has gone out
    virtual void linkAborted() = 0;             // Cancel on the question, or an aborted link timed out
};

class TestFormLink : public TestLinkHost {
public:
    struct Row; // one step of one command

    TestFormLink(TestFormView *view, QWidget *window);

    TestModeLink &link() { return link_; }

    // Starts a command as the window's buttons and lists do: PTT-off first
    // when the transmitter is on (every command but PTT), then the command's
    // first step after `delayMs`. Once the exit has been started no other
    // command replaces it: they are refused, and the exit runs to its end
    // command or to the time-out question.
    void startCommand(int command, int delayMs);
    // The exit has been started (it may have ended).
    bool exiting() const { return exiting_; }

    TestSend frameToSend(int command, int step) override;
    TestNext goodReply(int command, int step) override;
    ReplyRule::Use carried(int command, int step, const QByteArray &reply) override;
    void linkCancelled() override;
    bool closeWithoutQuestion() override;

private:
    TestFormView *view_;
    TestModeLink link_;
    const Row *sentRow_ = nullptr;
    bool exiting_ = false;
};

} // namespace kova
