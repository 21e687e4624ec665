#pragma once
// The five kinds of spin field of the DTMF window and their rules: what a
// stored byte shows, and what a text left in the box stores.
//
//   Speed      0-3 as "6", "8", "10", "15" digits per second
//   DigitTime  0-3 as "0", "100", "500", "1000" ms (first digit time, tone)
//   Delay      10-100 as ten times the code, in ms; steps of 5
//   DCode      0 the D Code text, 1-16 as "1s" ... "16s"
//   AutoReset  0 the Off text, 1-15 seconds
#include "platform/SpinField.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace kova {

enum class DtmfSpin { Speed, DigitTime, Delay, DCode, AutoReset };

struct SpinRange {
    int minimum;
    int maximum;
    int increment;
};

// The display rule (zeroCaption: the D Code or the Off text of the current
// language) and the up-down's range.
SpinRule DtmfSpinRule(DtmfSpin kind, const QString &zeroCaption);
SpinRange DtmfSpinRange(DtmfSpin kind);

// Shows a stored byte: its code as the position (0xFF read as the field's
// default) and its text, empty for a code the field cannot show.
void LoadDtmfSpin(DtmfSpin kind, SpinField &field, int byte);
// Takes the text left in the box: shows the text and position it stands for
// and gives the code to store; nothing when the value lies outside every
// choice (a four-choice field then keeps text, position and byte as they are).
std::optional<int> LeaveDtmfSpin(DtmfSpin kind, SpinField &field);

// The number of a text: its leading number, to the nearest whole number (a
// tie to the even one), held within a signed 16-bit number.
int NumberOfText(const QString &text);

} // namespace kova
