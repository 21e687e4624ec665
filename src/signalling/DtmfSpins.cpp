/*
 * Translates between a stored byte and what a spin box shows for it. Loading goes from the byte to
 * a text and a position. Leaving goes from the text to a number, then to a code, and from there
 * usually back to the text that code displays. Nothing here writes the image: the caller gets the
 * code to store.
 */
#include "signalling/DtmfSpins.h"

#include "model/Numbers.h"

#include <QLineEdit>

#include <algorithm>

namespace kova {

SpinRule DtmfSpinRule(DtmfSpin kind, const QString &zeroCaption)
{
    switch (kind) {
    // A caption's place in the list is its stored code, so these lists must stay in step with the
    // bounds LeaveDtmfSpin passes to choiceOf.
    case DtmfSpin::Speed: return SpinRule::fourChoices({"6", "8", "10", "15"});
    case DtmfSpin::DigitTime: return SpinRule::fourChoices({"0", "100", "500", "1000"});
    case DtmfSpin::Delay: return SpinRule::scaled(10);
    case DtmfSpin::DCode: return SpinRule::labelledZero(zeroCaption, QStringLiteral("s")).withoutNegative();
    case DtmfSpin::AutoReset: return SpinRule::labelledZero(zeroCaption).withoutNegative();
    }
    return SpinRule::plain();
}

SpinRange DtmfSpinRange(DtmfSpin kind)
{
    switch (kind) {
    case DtmfSpin::Speed:
    case DtmfSpin::DigitTime: return {0, 3, 1};
    case DtmfSpin::Delay: return {10, 100, 5};
    case DtmfSpin::DCode: return {0, 16, 1};
    case DtmfSpin::AutoReset: return {0, 15, 1};
    }
    return {0, 0, 1};
}

int NumberOfText(const QString &text)
{
    // The clamp works in 64 bits and comes before the cast, so 70000 gives 32767 instead of
    // wrapping round.
    return static_cast<int>(std::clamp<int64_t>(RoundHalfEven(LeadingNumber(text)), INT16_MIN, INT16_MAX));
}

void LoadDtmfSpin(DtmfSpin kind, SpinField &field, int byte)
{
    const SpinRange range = DtmfSpinRange(kind);
    // An unset delay reads as 100 ms and an unset auto reset timer as 10 s; the other kinds fall
    // back to code 0.
    int unset = 0;
    if (kind == DtmfSpin::Delay || kind == DtmfSpin::AutoReset)
        unset = 10;
    const int code = byte == 0xFF ? unset : byte;
    // The delay and the auto reset timer show any code; the others only
    // their own.
    const bool shown =
        kind == DtmfSpin::Delay || kind == DtmfSpin::AutoReset || (code >= range.minimum && code <= range.maximum);
    field.textBox()->setText(shown ? field.display(code) : QString());
    field.setPosition(code);
}

namespace {

// The choice whose range holds v: bounds are the lowest v of choices 1-3.
int choiceOf(int v, const int (&from)[3])
{
    // Counting the bounds reached rounds down: speed 12 reaches 8 and 10 but not 15, which gives
    // code 2, shown as "10".
    int code = 0;
    for (int bound : from)
        if (v >= bound)
            ++code;
    return code;
}

} // namespace

std::optional<int> LeaveDtmfSpin(DtmfSpin kind, SpinField &field)
{
    QLineEdit *box = field.textBox();
    const QString text = box->text();
    const int v = NumberOfText(text);
    int code = 0;
    bool keepText = false;
    switch (kind) {
    case DtmfSpin::Speed:
        if (v < 0 || v > 99)
            return std::nullopt;
        code = choiceOf(v, {8, 10, 15});
        break;
    case DtmfSpin::DigitTime:
        if (v < 0 || v > 9999)
            return std::nullopt;
        code = choiceOf(v, {100, 500, 1000});
        break;
    // The last digit is dropped: 237 stores 23 and shows 230, while 149 falls to 100.
    case DtmfSpin::Delay: code = v < 150 ? 10 : v < 1000 ? v / 10 : 100; break;
    case DtmfSpin::DCode:
        // "D" (the D Code text in either language), a number above 16 and a
        // negative number all give the D code.
        code = text.startsWith(QLatin1Char('D')) || v < 0 || v > 16 ? 0 : v;
        break;
    case DtmfSpin::AutoReset:
        if (v > 14) {
            code = 15;
        } else if (v >= 1) {
            code = v;
            keepText = true; // a typed 07 keeps showing 07
        }
        break;
    }
    if (!keepText && text != field.display(code))
        box->setText(field.display(code));
    field.setPosition(code);
    return code;
}

} // namespace kova
