/*
 * Keeps a text box and an up-down position in step when the user presses Up or Down or clicks the
 * arrows. A SpinRule turns a position into the text shown, and its kind also selects how a step
 * wraps. The key path computes the next position itself, while the button path mostly displays the
 * position the up-down has already reached. Except for ChangeDriven, whether a step wraps is
 * decided by the text in the box and not by the position, so typed text counts.
 */
#include "platform/SpinField.h"

#include "model/Numbers.h"
#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/KeyCodes.h"
#include "platform/UpDown.h"

#include <QLineEdit>
#include <algorithm>
#include <cstdlib>

namespace kova {

// ---------------------------------------------------------------------------
// SpinRule

SpinRule SpinRule::plain() { return SpinRule(); }

SpinRule SpinRule::scaled(int factor)
{
    SpinRule r;
    r.kind = Kind::Scaled;
    r.factor = factor;
    return r;
}

SpinRule SpinRule::labelledZero(const QString &zeroCaption, const QString &suffix)
{
    SpinRule r;
    r.kind = Kind::LabelledZero;
    r.zeroCaption = zeroCaption;
    r.suffix = suffix;
    return r;
}

SpinRule SpinRule::decimal(int baseHundredths, int stepHundredths)
{
    SpinRule r;
    r.kind = Kind::Decimal;
    r.baseHundredths = baseHundredths;
    r.stepHundredths = stepHundredths;
    return r;
}

SpinRule SpinRule::fourChoices(const QStringList &choices)
{
    SpinRule r;
    r.kind = Kind::FourChoices;
    r.choices = choices;
    return r;
}

SpinRule SpinRule::offsetBy(int offset)
{
    SpinRule r;
    r.kind = Kind::Offset;
    r.offset = offset;
    return r;
}

SpinRule SpinRule::changeDriven()
{
    SpinRule r;
    r.kind = Kind::ChangeDriven;
    return r;
}

// Returns a changed copy, so it can be chained onto a factory call and leaves the original rule as
// it was.
SpinRule SpinRule::withValueZeroTest() const
{
    SpinRule r = *this;
    r.valueZeroTest = true;
    return r;
}

SpinRule SpinRule::withoutNegative() const
{
    SpinRule r = *this;
    r.noNegative = true;
    return r;
}

QString SpinRule::display(int p) const
{
    switch (kind) {
    case Kind::Plain:
    case Kind::ChangeDriven: return QString::number(p);
    case Kind::Scaled: return QString::number(static_cast<long long>(p) * factor);
    case Kind::LabelledZero: return p == 0 ? zeroCaption : QString::number(p) + suffix;
    case Kind::Decimal: {
        // Widened before multiplying so that a large position cannot overflow int. With base -50
        // and step 25, position 1 gives -25, shown as "-0.25"; the sign is added separately
        // because the whole part, 0, would lose it.
        const long long hundredths = baseHundredths + static_cast<long long>(p) * stepHundredths;
        const long long whole = std::llabs(hundredths) / 100;
        const long long frac = std::llabs(hundredths) % 100;
        return QStringLiteral("%1%2.%3")
            .arg(hundredths < 0 ? QStringLiteral("-") : QString())
            .arg(whole)
            .arg(frac, 2, 10, QLatin1Char('0'));
    }
    // A position outside the list gives an empty text instead of an invalid access.
    case Kind::FourChoices: return p >= 0 && p < choices.size() ? choices.at(p) : QString();
    case Kind::Offset: return QString::number(static_cast<long long>(p) + offset);
    }
    return QString();
}

// ---------------------------------------------------------------------------
// SpinField

SpinField::SpinField(FieldTable &fields, QLineEdit *text, UpDown *upDown, SpinRule rule)
    : QObject(text), fields_(fields), text_(text), upDown_(upDown), rule_(std::move(rule))
{
    // The key code arrives by reference, so keyStep can swallow the key by zeroing it.
    fields_.add(text_).onKeyDown([this](int &keyCode, int) {
        if (keyCode == key::Up || keyCode == key::Down)
            keyStep(keyCode);
    });
    // A ChangeDriven field gets no click handlers here; its keys move the position only, and this
    // class does not write its text.
    if (rule_.kind != SpinRule::Kind::ChangeDriven) {
        connect(upDown_, &UpDown::upClick, this, [this] { buttonStep(true); });
        connect(upDown_, &UpDown::downClick, this, [this] { buttonStep(false); });
    }
}

int SpinField::lowest() const
{
    // Position 0 of an own fleet or ID means "not set"; its lowest value is 1.
    return rule_.kind == SpinRule::Kind::Offset ? std::max(1, upDown_->minimum()) : upDown_->minimum();
}

QString SpinField::maxText() const
{
    // value(3) yields an empty string when the list is shorter, where at(3) would be out of range.
    switch (rule_.kind) {
    case SpinRule::Kind::FourChoices: return rule_.choices.value(3);
    case SpinRule::Kind::ChangeDriven: return QString();
    default: return display(upDown_->maximum());
    }
}

QString SpinField::minText() const
{
    switch (rule_.kind) {
    case SpinRule::Kind::FourChoices: return rule_.choices.value(0);
    case SpinRule::Kind::LabelledZero: return rule_.zeroCaption;
    case SpinRule::Kind::ChangeDriven: return QString();
    default: return display(lowest());
    }
}

int SpinField::position() const { return upDown_->value(); }
void SpinField::setPosition(int position) { upDown_->setValue(position); }

void SpinField::show(int position)
{
    // The text comes from the position passed in, not from one read back from the up-down.
    setText(display(position));
    upDown_->setValue(position);
}

void SpinField::setText(const QString &text) { text_->setText(text); }
void SpinField::selectText() { SelectAllText(text_); }

bool SpinField::stepEmpty()
{
    // Only an Offset field treats an empty box specially: the first step in either direction lands
    // on the lowest value. True tells the caller that the step is used up and must not be applied
    // again.
    if (rule_.kind != SpinRule::Kind::Offset || !text_->text().isEmpty())
        return false;
    show(lowest());
    if (emptyStep_)
        emptyStep_();
    return true;
}

void SpinField::keyStep(int &keyCode)
{
    const bool up = keyCode == key::Up;
    const int p = upDown_->value();
    const int inc = upDown_->increment();

    if (rule_.kind == SpinRule::Kind::ChangeDriven) {
        // Wraps by position; the key goes on to the text box.
        int next;
        // With a range of 0 to 10 and increment 1, Up at 10 gives 0 and Down at 0 gives 10.
        if (up)
            next = p >= upDown_->maximum() ? upDown_->minimum() : p + inc;
        else
            next = p <= upDown_->minimum() ? upDown_->maximum() : p - inc;
        upDown_->setValue(next);
        return;
    }

    // From here on the key is consumed, so the text box does not also act on it.
    keyCode = 0;
    if (stepEmpty()) {
        selectText();
        return;
    }
    const QString text = text_->text();

    if (rule_.kind == SpinRule::Kind::FourChoices) {
        const int i = static_cast<int>(rule_.choices.indexOf(text));
        if (i >= 0 && rule_.choices.size() == 4) {
            // Adding 3 modulo 4 steps back by one without going negative: 0 becomes 3, and 2
            // becomes 1. A text that is not among the choices is left alone.
            const int next = up ? (i + 1) % 4 : (i + 3) % 4;
            show(next);
        }
        selectText();
        return;
    }

    long long next;
    if (up) {
        // With a maximum of 10 and a plain rule, the text "10" wraps to the lowest value even if
        // the position is 4, whereas a typed "7" at position 4 goes to 5, since the step starts
        // from the position.
        next = text == maxText() ? lowest() : static_cast<long long>(p) + inc;
    } else {
        // With valueZeroTest, a text whose leading number is 0 also counts as the bottom, even
        // when it differs from minText().
        const bool atMin = text == minText() || (rule_.valueZeroTest && LeadingNumber(text) == 0.0);
        next = atMin ? upDown_->maximum() : static_cast<long long>(p) - inc;
        // Down from position 1 with increment 1 computes 0 and is put back to 1.
        if (!atMin && rule_.kind == SpinRule::Kind::Decimal && next == 0)
            next = 1;
    }
    if (rule_.noNegative && next < 0)
        next = 0;
    // The sum was made in 64 bits, so it is brought into int range before the casts below.
    next = std::clamp<long long>(next, INT32_MIN, INT32_MAX);

    if (rule_.kind == SpinRule::Kind::Offset) {
        // The position first, then the text of the position read back; the
        // up-down keeps an own fleet or ID inside its range.
        upDown_->setValue(static_cast<int>(std::clamp<long long>(next, lowest(), upDown_->maximum())));
        setText(display(upDown_->value()));
    } else {
        show(static_cast<int>(next));
    }
    selectText();
}

// Relies on the up-down having moved before the click arrives: value() is then the new position,
// while the box still holds the old text that the wrap tests need. With a maximum of 10, a click
// up on the text "10" therefore wraps, and any other text is replaced by the display of the new
// position. A wrap sets the position again through show(), overriding the up-down's own step.
void SpinField::buttonStep(bool up)
{
    if (!stepEmpty()) {
        const QString text = text_->text();
        if (rule_.kind == SpinRule::Kind::FourChoices) {
            // The text chooses the next text; the position is set only on a
            // wrap, otherwise the up-down's own step stands.
            const int i = static_cast<int>(rule_.choices.indexOf(text));
            if (i >= 0 && rule_.choices.size() == 4) {
                if (up && i == 3)
                    show(0);
                else if (!up && i == 0)
                    show(3);
                else
                    setText(rule_.choices.at(up ? i + 1 : i - 1));
            }
        } else if (up) {
            if (text == maxText())
                show(lowest());
            else
                setText(display(upDown_->value()));
        } else {
            if (text == minText())
                show(upDown_->maximum());
            else
                setText(display(upDown_->value()));
        }
    }
    selectText();
    fields_.setFocus(text_);
}

} // namespace kova
