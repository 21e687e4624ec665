/*
 * Steps a position with two stacked arrow buttons. Mouse clicks and program calls both go through
 * clickUp or clickDown, which move the position with setValue, so change is emitted before the
 * click signal; at an end only the click signal comes.
 */
#include "platform/UpDown.h"

#include <QToolButton>
#include <algorithm>

namespace kova {

UpDown::UpDown(QWidget *parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    for (QToolButton *b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        // A held arrow keeps emitting clicked, and each one is a full step.
        b->setAutoRepeat(true);
        b->setAutoRaise(false);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(QStringLiteral("Up"));
    down_->setAccessibleName(QStringLiteral("Down"));
    connect(up_, &QToolButton::clicked, this, &UpDown::clickUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::clickDown);
}

void UpDown::setValue(int value)
{
    if (value == value_)
        return;
    value_ = value;
    emit change();
}

void UpDown::setRange(int minimum, int maximum)
{
    min_ = minimum;
    // A maximum below the minimum is raised to it; the position is left alone.
    max_ = std::max(minimum, maximum);
}

void UpDown::setIncrement(int increment) { increment_ = std::max(1, increment); }

void UpDown::clickUp()
{
    // The test keeps a position above the maximum from being pulled down by an up click. The sum
    // is taken in long long because it could overflow an int; 8 with increment 5 and maximum 10
    // stops at 10.
    if (value_ < max_)
        setValue(static_cast<int>(std::min<long long>(static_cast<long long>(value_) + increment_, max_)));
    emit upClick();
}

void UpDown::clickDown()
{
    if (value_ > min_)
        setValue(static_cast<int>(std::max<long long>(static_cast<long long>(value_) - increment_, min_)));
    emit downClick();
}

QSize UpDown::sizeHint() const { return QSize(17, 22); }

void UpDown::resizeEvent(QResizeEvent *)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 23 splits into 11 and 12.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace kova
