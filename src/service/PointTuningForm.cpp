/*
 * Tunes one item at several test points, with a tab for each, and turns tab changes, committed
 * values, PTT clicks and closing into commands for the link. FindRow picks the row for a command
 * and step, from kRows or, for the restore, computed from the layout; frameToSend turns it into a
 * frame, and goodReply applies its effect and names the next step. pttOffPending_ is shared
 * between the handlers and the scripts: once set, it puts a PttOff frame ahead of a select, keep
 * or restore, and a good reply clears it.
 */
#include "service/PointTuningForm.h"

#include "link/LinkState.h"
#include "link/TestModeState.h"
#include "model/FrameData.h"
#include "model/ModelState.h"
#include "resources/StringTable.h"
#include "service/TuningValueBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kova {

namespace {

using namespace next;

constexpr int kReplyTimeoutMs = 100;
constexpr int kWriteMs = 1;
constexpr int kSelectMs = 3;
constexpr int kPttMs = 50;
constexpr int kClosingMs = 1;
// After the good replies of the restore's steps 1-12.
constexpr int kRestoreMs[] = {3, 5, 6, 6, 6, 7, 7, 8, 8, 8, 8, 8};

using A = PointTuningForm::Action;
enum class When { Always, PttOffPending };
// QueuedValue: the point and value the write was queued with.
enum class Carries { Nothing, CurrentCode, QueuedValue, PttState };
// Ack is a single byte; PointBytes is one byte for each point of the layout and is checked by its
// length alone.
enum class Reply { Ack, PointBytes };
enum class Does { Nothing, PttOffDone, PttSwitched, ShowRead, SelectDone, Closed };

struct Row {
    int action;
    int step;
    When when; // the first row of (action, step) whose condition holds is sent
    TestFrame frame;
    Carries carries;
    Reply reply;
    Does does; // on a good reply
    TestNext next;
};

using F = TestFrame;
// A PttOffPending row must stand before the Always row of its step. With the flag set, SelectPoint
// step 1 sends PttOff and asks for step 1 again; by then goodReply has cleared the flag, and the
// same step finds TuneSelect.
const Row kRows[] = {
    // action         step when                frame          carries                reply              good reply next
    {A::SelectPoint, 1, When::PttOffPending, F::PttOff, Carries::Nothing, Reply::Ack, Does::PttOffDone, Step(1, 7)},
    {A::SelectPoint, 1, When::Always, F::TuneSelect, Carries::CurrentCode, Reply::Ack, Does::Nothing, Step(2, 3)},
    {A::SelectPoint, 2, When::Always, F::TuneRead, Carries::Nothing, Reply::PointBytes, Does::ShowRead, Step(3, 5)},
    {A::SelectPoint, 3, When::Always, F::Ack, Carries::Nothing, Reply::Ack, Does::SelectDone, End},
    {A::WriteValue, 1, When::Always, F::TuneWrite, Carries::QueuedValue, Reply::Ack, Does::Nothing, End},
    {A::SwitchPtt, 1, When::Always, F::PttOn, Carries::PttState, Reply::Ack, Does::PttSwitched, End},
    {A::KeepValues, 1, When::PttOffPending, F::PttOff, Carries::Nothing, Reply::Ack, Does::PttOffDone, Step(1, 5)},
    {A::KeepValues, 1, When::Always, F::TuneEnd, Carries::CurrentCode, Reply::Ack, Does::Closed, End},
    {A::RestoreValues, 1, When::PttOffPending, F::PttOff, Carries::Nothing, Reply::Ack, Does::PttOffDone, Step(1, 7)},
    // The restore's own steps follow from the points (restoreRow).
};

// Restore step s: select point k and write its opening value, point by
// point from the test point; then, in the point windows, end the item.
Row RestoreRow(const TuningLayout &layout, int step, int steps)
{
    // With three points and an end step there are seven steps: 1, 3 and 5 select points 0, 1 and
    // 2, steps 2, 4 and 6 write their values, and 7 ends the item.
    Row r{A::RestoreValues, step, When::Always, F::TuneSelect, Carries::Nothing, Reply::Ack, Does::Nothing, End};
    if (step > 2 * layout.points)
        r.frame = layout.restoreEnd == 0x0F ? F::TuneRestoreEnd : F::TuneEnd;
    else if (step % 2 == 0)
        r.frame = F::TuneWrite;
    // The last step keeps the End set above. The wait is looked up by step - 1, so step 4 is
    // followed by 6 ms, and a step past the twelfth would reuse the last entry.
    if (step >= steps)
        r.does = Does::Closed;
    else
        r.next = Step(step + 1, kRestoreMs[qBound(0, step - 1, int(std::size(kRestoreMs)) - 1)]);
    return r;
}

int RestorePoint(const TuningLayout &layout, int step)
{
    // Two steps share a point: 1 and 2 give 0, 3 and 4 give 1. The end step takes the last point.
    return qBound(0, step > 2 * layout.points ? layout.points - 1 : (step - 1) / 2, layout.points - 1);
}

int StartingValue(int source)
{
    // A source small enough to index testPointValues is read there, a larger one is an image
    // address. If the list held seven values, source 3 would come from it and 0x185 from the
    // image.
    return source < int(Link().testPointValues.size()) ? Link().testPointValues[source] : Image().at(source);
}

} // namespace

PointTuningForm::PointTuningForm(int item, TuningWindowKind kind, const TuningLayout &layout, QWidget *testForm)
    : TuningWindow(item, kind, testForm, kReplyTimeoutMs), layout_(layout)
{
    setWindowTitle(LoadLangString(layout.captionId));
    SSTabTune_ = new QTabWidget(this);
    SSTabTune_->setAccessibleName(tr("Test points"));
    const int model = Image().at(addr::ModelCode);
    const int band = Image().at(addr::BandCode);
    const auto edges = TuningBandEdges(model, band, layout.points == 6);
    for (int p = 0; p < layout.points; ++p) {
        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        rxFreq_[p] = new QLabel(page);
        txFreq_[p] = new QLabel(page);
        const PointFreqs f = TuningPointFreqs(layout.points, p, edges, TestMode().testChannelNo);
        rxFreq_[p]->setText(f.rx);
        txFreq_[p]->setText(f.tx);
        grid->addWidget(new QLabel(LoadLangString(202), page), 0, 0);
        grid->addWidget(rxFreq_[p], 0, 1);
        grid->addWidget(new QLabel(LoadLangString(203), page), 1, 0);
        grid->addWidget(txFreq_[p], 1, 1);
        boxes_[p] = new TuningValueBox(page);
        grid->addWidget(boxes_[p], 2, 0, 1, 2);
        openingValues_[p] = StartingValue(layout.sources[p]);
        boxes_[p]->setValue(openingValues_[p]);
        // Connected after the first setValue, so filling the box cannot queue a write. p is
        // captured by value, which ties the write to this box's point whichever tab is in front.
        connect(boxes_[p], &TuningValueBox::committed, this,
                [this, p](int value) { queue(A::WriteValue, kWriteMs, p, value); });
        SSTabTune_->addTab(page, TuningPointCaption(layout.points, p));
    }
    // Connected after the tabs are in place, because QTabWidget reports a change of the current
    // tab when the first one is added, and that would queue a select.
    connect(SSTabTune_, &QTabWidget::currentChanged, this, &PointTuningForm::SSTabTune_Click);

    CmdPtt_ = new QPushButton(QStringLiteral("PTT"), this);
    CmdPtt_->setEnabled(layout.pttEnabled);
    connect(CmdPtt_, &QPushButton::clicked, this, &PointTuningForm::CmdPtt_Click);
    auto *PicPtt = new QLabel(this);
    PicPtt->setFixedSize(16, 16);
    PicPtt->setStyleSheet(QStringLiteral("background: red"));
    PicPtt->setAccessibleName(tr("Transmit indicator"));
    buildButtons();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(PicPtt);
    buttons->addWidget(CmdPtt_);
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(SSTabTune_);
    layoutBox->addLayout(buttons);
    link_.prepare();
}

void PointTuningForm::SSTabTune_Click(int tab)
{
    // QTabWidget passes -1 when it has no current tab.
    if (tab < 0 || closing())
        return;
    if (pttActive_)
        pttOffPending_ = true;
    // Set at the click, not when the frame goes out, so a select still waiting is sent with the
    // code of the newest tab.
    currentPoint_ = tab;
    queue(A::SelectPoint, kSelectMs);
}

void PointTuningForm::CmdPtt_Click()
{
    // The state flips at once and frameToSend reads it later: two clicks before the frame leaves
    // make it a PttOff.
    pttActive_ = !pttActive_;
    queue(A::SwitchPtt, kPttMs);
}

// pttActive_ alone is not enough here: a second PTT click clears it before the PttOff has gone
// out, so the link is asked as well.
void PointTuningForm::startClosing(bool keep)
{
    // However the window closes, a keyed transmitter is switched off first.
    if (pttActive_ || link_.transmitterMayBeOn())
        pttOffPending_ = true;
    link_.start(keep ? A::KeepValues : A::RestoreValues, kClosingMs);
}

int PointTuningForm::restoreSteps() const { return 2 * layout_.points + (layout_.restoreEnds ? 1 : 0); }

static Row FindRow(int action, int step, bool pttOffPending, const TuningLayout &layout, int steps)
{
    for (const Row &r : kRows) {
        if (r.action != action || r.step != step)
            continue;
        if (r.when == When::PttOffPending && !pttOffPending)
            continue;
        return r;
    }
    // Reached only when kRows had no match, so a pending PttOff still goes ahead of restore step
    // 1. A step outside the script yields an empty frame and End.
    if (action == A::RestoreValues && step >= 1 && step <= steps)
        return RestoreRow(layout, step, steps);
    return Row{action, step, When::Always, F::Nothing, Carries::Nothing, Reply::Ack, Does::Nothing, End};
}

TestSend PointTuningForm::frameToSend(int command, int step)
{
    const Row r = FindRow(command, step, pttOffPending_, layout_, restoreSteps());
    TestSend send;
    send.frame = r.frame;
    send.replyLength = r.reply == Reply::PointBytes ? layout_.points : 1;
    send.check = r.reply == Reply::PointBytes ? ReplyCheck::Length : ReplyCheck::Ack;
    switch (r.carries) {
    case Carries::Nothing: break;
    case Carries::CurrentCode: send.code = layout_.codes[currentPoint_]; break;
    case Carries::QueuedValue:
        // The point comes from the running command, not from currentPoint_, since the tab may have
        // changed after the value was committed.
        send.code = layout_.codes[runningPoint()];
        send.value = runningValue();
        break;
    case Carries::PttState: send.frame = pttActive_ ? F::PttOn : F::PttOff; break;
    }
    // Computed restore rows carry Nothing, so their code and value are filled in here. Step 4
    // sends point 1 with its opening value.
    if (command == A::RestoreValues && r.frame != F::PttOff) {
        const int k = RestorePoint(layout_, step);
        send.code = layout_.codes[k];
        send.value = openingValues_[k];
    }
    return send;
}

TestNext PointTuningForm::goodReply(int command, int step)
{
    const Row r = FindRow(command, step, pttOffPending_, layout_, restoreSteps());
    switch (r.does) {
    case Does::Nothing:
    case Does::ShowRead: break; // carried
    case Does::PttOffDone:
        // Clearing the flag is what moves the script on; left set, the repeated step 1 would find
        // the PttOff row again.
        pttOffPending_ = false;
        pttActive_ = false;
        break;
    case Does::PttSwitched:
        if (!pttActive_)
            pttOffPending_ = false;
        break;
    case Does::SelectDone: link_.closePort(); break;
    case Does::Closed: closingDone(); return End;
    }
    return r.next;
}

ReplyRule::Use PointTuningForm::carried(int command, int step, const QByteArray &reply)
{
    const Row r = FindRow(command, step, pttOffPending_, layout_, restoreSteps());
    // Fixed before the lambda is made, so the value goes to the box it was read for even if the
    // tab changes before the lambda runs.
    const int point = currentPoint_;
    if (r.does != Does::ShowRead || layout_.points != 6 || reply.size() <= point)
        return {};
    // The six-point window shows the selected point's value as the radio
    // holds it, unless a newer value of that point waits to be written.
    return [this, point, value = uint8_t(reply[point])] {
        // Checked when the lambda runs, so a value committed in the meantime is not overwritten on
        // screen.
        if (!isQueued(A::WriteValue, point) && !closing())
            boxes_[point]->setValue(value);
    };
}

} // namespace kova
