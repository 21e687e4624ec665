/*
 * Keeps a slider, a bar, a text box and an up-down control on one value from 0 to 255. User input
 * arrives through the slider's signals, the up-down clicks and the text box's key filter, and
 * passes through show, which only displays, or commit, which displays and then emits committed.
 * armed_ is false while show updates the controls, so a nested show or commit is dropped.
 */
#include "service/TuningValueBox.h"

#include "platform/Controls.h"
#include "platform/UpDown.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSlider>

namespace kova {

namespace {
constexpr int kMax = 255;
}

TuningValueBox::TuningValueBox(QWidget *parent) : QWidget(parent)
{
    SldValue_ = new QSlider(Qt::Horizontal, this);
    SldValue_->setRange(0, kMax);
    // With tracking off, valueChanged waits for the release, while sliderMoved still follows the
    // drag.
    SldValue_->setTracking(false); // a drag only shows the value until release
    SldValue_->setAccessibleName(tr("Value slider"));
    PrgValue_ = new QProgressBar(this);
    PrgValue_->setRange(0, kMax);
    PrgValue_->setTextVisible(false);
    PrgValue_->setAccessibleName(tr("Value bar"));
    txtTuneValue_ = new QLineEdit(this);
    txtTuneValue_->setAccessibleName(tr("Value"));
    // The box's own menu offers cut and paste, which would bypass the key filter.
    txtTuneValue_->setContextMenuPolicy(Qt::NoContextMenu);
    txtTuneValue_->setMaximumWidth(60);
    txtTuneValue_->installEventFilter(this);
    updValue_ = new UpDown(this);
    updValue_->setRange(0, kMax);
    updValue_->setAccessibleName(tr("Value up-down"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("0"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("255"), this), 0, 2, Qt::AlignRight);
    grid->addWidget(PrgValue_, 1, 0, 1, 3);
    grid->addWidget(SldValue_, 2, 0, 1, 3);
    auto *row = new QHBoxLayout;
    row->addWidget(txtTuneValue_);
    row->addWidget(updValue_);
    row->addStretch();
    grid->addLayout(row, 3, 0, 1, 3);

    // During a drag the slider is passed as the source and left alone. Setting its value here
    // would leave no change to report on release, and nothing would be committed.
    connect(SldValue_, &QSlider::sliderMoved, this, [this](int v) { show(v, SldValue_); });
    connect(SldValue_, &QSlider::valueChanged, this, [this](int v) { commit(v, SldValue_); });
    // Both directions call step(0), because the new value is read from the control itself.
    connect(updValue_, &UpDown::upClick, this, [this] { step(0); });
    connect(updValue_, &UpDown::downClick, this, [this] { step(0); });
    // Must come last, since show writes to all four controls.
    setValue(0);
}

void TuningValueBox::setValue(int value) { show(qBound(0, value, kMax), nullptr); }

// Shows the value in every control but `from`, without their handlers answering.
void TuningValueBox::show(int value, QWidget *from)
{
    if (!armed_)
        return;
    armed_ = false;
    value_ = value;
    if (from != SldValue_) {
        SldValue_->blockSignals(true);
        SldValue_->setValue(value);
        SldValue_->setSliderPosition(value);
        SldValue_->blockSignals(false);
    }
    PrgValue_->setValue(value);
    txtTuneValue_->setText(QString::number(value));
    updValue_->blockSignals(true);
    updValue_->setValue(value);
    updValue_->blockSignals(false);
    armed_ = true;
}

// The controls and value_ are updated and armed_ is true again before the signal goes out, so a
// receiver can read value() or call setValue.
void TuningValueBox::commit(int value, QWidget *from)
{
    if (!armed_)
        return;
    show(value, from);
    emit committed(value);
}

// An up-down click (delta 0: the control has stepped already) or an arrow
// key: a changed value is committed, an unchanged one sends nothing.
void TuningValueBox::step(int delta)
{
    // The clamp comes before the comparison: Up at 255 gives 256, then 255 again, and commits
    // nothing.
    const int target = qBound(0, (delta == 0 ? updValue_->value() : value_ + delta), kMax);
    if (target != value_)
        commit(target, nullptr);
    else
        show(value_, nullptr);
    SelectAllText(txtTuneValue_);
    if (delta == 0)
        txtTuneValue_->setFocus();
}

// Returning true keeps a key from the text box. Up and Down become steps of one, while keys
// without text, such as Left or Home, pass through.
bool TuningValueBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtTuneValue_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            step(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        // No typing: keys that would put text in, or take it out, are dropped.
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
            key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
            return true;
    }
    // The event is not consumed here, so the text box still handles gaining the focus.
    if (watched == txtTuneValue_ && event->type() == QEvent::FocusIn)
        SelectAllText(txtTuneValue_);
    return QWidget::eventFilter(watched, event);
}

} // namespace kova
