#pragma once
// What every tuning window shares: it is opened by the test-mode window for
// one tuning item, owns the serial port while it is open, and however it is
// closed (OK, Cancel, its close box, the system) it first runs its closing
// exchange (the transmitter switched off first when it is keyed) and closes
// when that has ended; then the test-mode window is enabled again after
// 30 ms. A Cancel on the link's time-out question closes it at once. A
// top-level window without a parent.
#include "link/TestModeLink.h"
#include "service/TuningItems.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace kova {

class TuningWindow : public QWidget, protected TestLinkHost {
    Q_OBJECT
public:
    TuningWindow(int item, TuningWindowKind kind, QWidget *testForm, int replyTimeoutMs);
    ~TuningWindow() override;

    int item() const { return item_; }
    TuningWindowKind kind() const { return kind_; }
    TestModeLink &link() { return link_; }
    bool closing() const { return closing_; }
    QPushButton *okButton() const { return cmdOK_; }
    QPushButton *cancelButton() const { return cmdCancel_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    // The closing exchange: keep the values (OK) or restore the opening ones.
    virtual void startClosing(bool keep) = 0;
    // Closing has been asked for: what runs now is wound up.
    virtual void beforeClosing() {}
    // The closing exchange has ended: the window closes.
    void closingDone();
    void linkCancelled() override;
    // Starts the action now, or once the link has finished what it is doing.
    // An action for one point (a value write) carries its point and value, so
    // that it reaches that point whichever point is shown when it goes out.
    void queue(int action, int delayMs, int point = -1, int value = 0);
    // The action waits for the link (for `point`; -1: for any point).
    bool isQueued(int action, int point = -1) const;
    // The point and value the action now running was queued with.
    int runningPoint() const { return running_.point; }
    int runningValue() const { return running_.value; }
    void buildButtons(); // cmdOK_ and cmdCancel_, which start the closing

    QPushButton *cmdOK_ = nullptr;
    QPushButton *cmdCancel_ = nullptr;
    TestModeLink link_;

private:
    struct Queued {
        int action = 0;
        int delayMs = 0;
        int point = -1;
        int value = 0;
    };
    void begin(bool keep);
    void startQueued(const Queued &entry);
    void runQueued();
    void finish();

    int item_;
    TuningWindowKind kind_;
    QPointer<QWidget> testForm_;
    bool closing_ = false;
    bool done_ = false;
    bool finished_ = false;
    bool closePending_ = false; // the closing exchange follows what the link has to do
    bool closeKeeps_ = false;
    QList<Queued> queued_;
    Queued running_;
};

} // namespace kova
