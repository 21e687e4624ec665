/*
 * Sends a tuning window's actions to the link one at a time and makes closing the last of them.
 * queue() starts an action at once when the link is free, otherwise it waits; each idle signal
 * brings runQueued(), which takes the next entry and turns to a pending close only when none is
 * left. begin() requests that close, the subclass's startClosing() carries it out, and
 * closingDone() lets the window go. Until done_ or the shared testLinkAborted is set, closeEvent()
 * refuses to close.
 */
#include "service/TuningWindow.h"

#include "link/LinkPort.h"
#include "link/TestModeState.h"
#include "platform/Controls.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kova {

namespace {
constexpr int kEnableDelayMs = 30;
}

TuningWindow::TuningWindow(int item, TuningWindowKind kind, QWidget *testForm, int replyTimeoutMs)
    : QWidget(nullptr, Qt::Window), link_(this, &TestMode().tuneAction, this, replyTimeoutMs), item_(item), kind_(kind),
      testForm_(testForm)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TuningWindow"));
    setWindowIcon(QApplication::windowIcon());
    TestMode().testLinkAborted = false;
    connect(&link_, &TestModeLink::idle, this, &TuningWindow::runQueued);
}

// Covers destruction without an accepted close; after closeEvent() has run finish(), finished_
// makes this call do nothing.
TuningWindow::~TuningWindow() { finish(); }

void TuningWindow::buildButtons()
{
    cmdOK_ = new QPushButton(LoadLangString(96), this);
    cmdCancel_ = new QPushButton(LoadLangString(97), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK_, &QPushButton::clicked, this, [this] { begin(true); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { begin(false); });
}

void TuningWindow::queue(int action, int delayMs, int point, int value)
{
    if (closing_)
        return;
    const Queued entry{action, delayMs, point, value};
    if (!link_.busy()) {
        startQueued(entry);
        return;
    }
    // One frame in flight: the action follows what runs now. The same action
    // for the same point already waiting is enough; it takes the newer value.
    for (Queued &waiting : queued_)
        if (waiting.action == action && waiting.point == point) {
            // Writes of 10 and then 12 to point 3 during an exchange leave one entry holding 12,
            // in its first place and with its first delay.
            waiting.value = value;
            return;
        }
    queued_.append(entry);
}

bool TuningWindow::isQueued(int action, int point) const
{
    for (const Queued &q : queued_)
        if (q.action == action && (point < 0 || q.point == point))
            return true;
    return false;
}

void TuningWindow::startQueued(const Queued &entry)
{
    // Set before the start, so runningPoint() and runningValue() already describe this action when
    // the link begins it.
    running_ = entry;
    link_.start(entry.action, entry.delayMs);
}

void TuningWindow::runQueued()
{
    if (link_.busy() || done_)
        return;
    if (!queued_.isEmpty()) {
        startQueued(queued_.takeFirst());
        return;
    }
    if (closePending_) {
        // Cleared first, so a later idle signal cannot start the closing exchange again.
        closePending_ = false;
        startClosing(closeKeeps_);
    }
}

void TuningWindow::begin(bool keep)
{
    if (closing_ || done_)
        return;
    closing_ = true;
    // Nothing may replace the closing exchange; it follows what the link
    // has still to do, so that the last value shown reaches the radio first.
    DisableControls(this);
    closePending_ = true;
    closeKeeps_ = keep;
    beforeClosing();
    // With the link busy this returns at once, and the next idle signal resumes the work.
    runQueued();
}

void TuningWindow::closeEvent(QCloseEvent *event)
{
    if (done_ || TestMode().testLinkAborted) {
        done_ = true;
        link_.stop();
        link_.closePort();
        finish();
        event->accept();
        return;
    }
    event->ignore();
    begin(false); // the close box and the system close as Cancel does
}

void TuningWindow::closingDone()
{
    done_ = true;
    link_.stop();
    link_.closePort();
    // Closes from the event loop, after the current call has returned; done_ makes closeEvent()
    // accept.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TuningWindow::linkCancelled()
{
    TestMode().testLinkAborted = true;
    closingDone();
}

void TuningWindow::finish()
{
    if (finished_)
        return;
    finished_ = true;
    TestMode().testLinkAborted = false;
    PauseBlocking(kEnableDelayMs);
    if (testForm_)
        testForm_->setEnabled(true);
}

} // namespace kova
