/*
 * Runs a repeating measurement of one tuning item and, on closing, writes either the last measured
 * value or the opening one. The exchanges are short scripts in kRows: the base class passes a
 * command and step, frameToSend answers with the frame, carried with the use of the reply's byte,
 * and goodReply with the step that follows. All three find their row through RowOf and so agree on
 * it. measuring_ keeps the Measure script looping; tuneValue_ and restoreValue_ are the two
 * candidates for the closing write.
 */
#include "service/MeasuredTuningForm.h"

#include "link/LinkState.h"
#include "link/TestModeState.h"
#include "model/ModelState.h"
#include "resources/StringTable.h"
#include "service/TuningTables.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

namespace {

using namespace next;

constexpr int kReplyTimeoutMs = 200;
constexpr int kStartMs = 5;
constexpr int kClosingMs = 1;
constexpr int kAckAfterMs = 100;
constexpr int kNextMeasureMs = 550 + 10; // the radio's rest between measurements, then the next
constexpr int kRssiItem = 15;

using A = MeasuredTuningForm::Action;

// Ties an item number to the code sent in its frames and to the image byte that gives its opening
// value.
struct MeasuredItem {
    int item;
    int code;
    int address;
};
const MeasuredItem kItems[] = {{12, 0x1C, 0x1AC}, {13, 0x21, 0x1AE}, {14, 0x23, 0x1AF}, {15, 0x22, 0x1B2}};

enum class Carries { Nothing, Code, KeepValue, RestoreValue };
enum class Does { Nothing, Measured, Cycle, Closed };

// `next` is followed only where `does` is Nothing or Measured; for Cycle and Closed goodReply
// decides by itself.
struct Row {
    int action;
    int step;
    TestFrame frame;
    Carries carries;
    ReplyCheck check;
    Does does;
    TestNext next;
};

using F = TestFrame;
using C = ReplyCheck;
// A measurement is two frames: TuneMeasure brings the value, and 100 ms later Ack completes it,
// after which the Cycle row may lead back to step 1. Both closing scripts write a value and then
// end the item.
const Row kRows[] = {
    // action        step frame          carries                reply       good reply     next
    {A::Measure, 1, F::TuneMeasure, Carries::Code, C::AnyByte, Does::Measured, Step(2, kAckAfterMs)},
    {A::Measure, 2, F::Ack, Carries::Nothing, C::Ack, Does::Cycle, End},
    {A::KeepValue, 1, F::TuneWrite, Carries::KeepValue, C::AnyByte, Does::Nothing, Step(2, kAckAfterMs)},
    {A::KeepValue, 2, F::TuneEnd, Carries::Code, C::Ack, Does::Closed, End},
    {A::RestoreValue, 1, F::TuneWrite, Carries::RestoreValue, C::AnyByte, Does::Nothing, Step(2, kAckAfterMs)},
    {A::RestoreValue, 2, F::TuneEnd, Carries::Code, C::Ack, Does::Closed, End},
};

} // namespace

MeasuredTuningForm::MeasuredTuningForm(int item, QWidget *testForm)
    : TuningWindow(item, TuningWindowKind::Measured, testForm, kReplyTimeoutMs)
{
    setWindowTitle(TuningItemName(item));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    int address = kItems[0].address;
    for (const MeasuredItem &m : kItems)
        if (m.item == item) {
            code_ = m.code;
            address = m.address;
        }
    // Both start from the same byte, so OK without any measurement writes the opening value back.
    tuneValue_ = restoreValue_ = Image().at(address);
    if (item == kRssiItem)
        restoreWrites_ = Model().imageFromRadio;

    auto *frame = new QGroupBox(this);
    auto *grid = new QGridLayout(frame);
    // The channel number counts from 1 and is held to 1-16 before it becomes an index: 0 reads
    // entry 0, and 20 reads entry 15.
    const TestFreqEntry &e = Link().testFreqTable[qBound(1, TestMode().testChannelNo, 16) - 1];
    LabRxFreq_ = new QLabel(FreqLabelText(e.rxMHz), frame);
    LabTxFreq_ = new QLabel(FreqLabelText(e.txMHz), frame);
    grid->addWidget(new QLabel(LoadLangString(202), frame), 0, 0);
    grid->addWidget(LabRxFreq_, 0, 1);
    grid->addWidget(new QLabel(LoadLangString(203), frame), 1, 0);
    grid->addWidget(LabTxFreq_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("0"), frame), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("255"), frame), 2, 1, Qt::AlignRight);
    PrgValue_ = new QProgressBar(frame);
    PrgValue_->setRange(0, 255);
    PrgValue_->setValue(tuneValue_);
    PrgValue_->setTextVisible(false);
    PrgValue_->setAccessibleName(tr("Value bar"));
    grid->addWidget(PrgValue_, 3, 0, 1, 2);
    txtTuneValue_ = new QLabel(QStringLiteral(" ") + QString::number(tuneValue_), frame);
    grid->addWidget(txtTuneValue_, 4, 0, 1, 2);

    CmdStart_ = new QPushButton(LoadLangString(237), this);
    connect(CmdStart_, &QPushButton::clicked, this, &MeasuredTuningForm::CmdStart_Click);
    PicStart_ = new QLabel(this);
    PicStart_->setFixedSize(16, 16);
    PicStart_->setStyleSheet(QStringLiteral("background: yellow"));
    PicStart_->setAccessibleName(tr("Measuring indicator"));
    PicStart_->hide();
    buildButtons();
    // Off only for an RSSI byte that did not come from this radio; the first measured value turns
    // it on in carried.
    cmdOK_->setEnabled(restoreWrites_);

    auto *buttons = new QGridLayout;
    buttons->addWidget(PicStart_, 0, 0);
    buttons->addWidget(CmdStart_, 0, 1);
    buttons->addWidget(cmdOK_, 1, 1);
    buttons->addWidget(cmdCancel_, 2, 1);
    buttons->setRowStretch(3, 1);
    auto *main = new QHBoxLayout(this);
    main->addWidget(frame);
    main->addLayout(buttons);
    link_.prepare();
}

void MeasuredTuningForm::CmdStart_Click()
{
    if (closing())
        return;
    measuring_ = !measuring_;
    PicStart_->setVisible(measuring_);
    if (measuring_) {
        queue(A::Measure, kStartMs);
    } else if (!link_.frameInFlight()) {
        // Between two measurements: the cycle stops at once.
        link_.stop();
    }
    // With a frame in flight the cycle ends once its reply has come.
}

void MeasuredTuningForm::beforeClosing()
{
    // The cycle ends: at once between measurements, else once the reply has come.
    measuring_ = false;
    PicStart_->hide();
    if (!link_.frameInFlight() && !link_.asking())
        link_.stop();
}

void MeasuredTuningForm::startClosing(bool keep) { link_.start(keep ? A::KeepValue : A::RestoreValue, kClosingMs); }

// The row of `step` of `command`; with no value to give back (the RSSI not
// read from this radio) the restore only ends the item.
static const Row *RowOf(int command, int step, bool restoreWrites)
{
    // Step 1 is answered with the row of step 2, whose next is End, so the restore shrinks to the
    // single TuneEnd frame. Its reply is then checked as an Ack and closes the window like the
    // full script.
    if (command == A::RestoreValue && step == 1 && !restoreWrites)
        step = 2;
    for (const Row &r : kRows)
        if (r.action == command && r.step == step)
            return &r;
    return nullptr;
}

TestSend MeasuredTuningForm::frameToSend(int command, int step)
{
    const Row *r = RowOf(command, step, restoreWrites_);
    if (!r)
        return TestSend();
    TestSend send;
    send.frame = r->frame;
    send.check = r->check;
    send.code = code_;
    // With an opening value of 120 and a last measurement of 133, OK sends 133 and Cancel 120.
    send.value = r->carries == Carries::KeepValue ? tuneValue_ : restoreValue_;
    return send;
}

TestNext MeasuredTuningForm::goodReply(int command, int step)
{
    const Row *r = RowOf(command, step, restoreWrites_);
    if (!r)
        return End;
    switch (r->does) {
    case Does::Nothing:
    case Does::Measured: break; // carried
    // The only row that looks at measuring_. A stop that comes while the step 1 frame is in flight
    // therefore still lets step 2 send its Ack, and the cycle ends here instead of starting again
    // after 560 ms.
    case Does::Cycle: return measuring_ && !closing() ? Step(1, kNextMeasureMs) : End;
    case Does::Closed: closingDone(); return End;
    }
    return r->next;
}

ReplyRule::Use MeasuredTuningForm::carried(int command, int step, const QByteArray &reply)
{
    // Only a measurement's reply is the value to keep.
    const Row *r = RowOf(command, step, restoreWrites_);
    if (!r || r->does != Does::Measured || reply.isEmpty())
        return {};
    // The byte is copied into the lambda, so its later use does not depend on the reply still
    // existing. The cast keeps it in 0-255: 0xC8 is 200, also where char is signed.
    return [this, value = uint8_t(reply[0])] {
        tuneValue_ = value;
        if (!closing())
            cmdOK_->setEnabled(true);
    };
}

} // namespace kova
