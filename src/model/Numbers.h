#pragma once
// Number helpers shared by every field of the program: reading the number at
// the start of a text, the rounding rules, and fixed-width formats.
#include <QString>
#include <cstdint>
#include <optional>

namespace kova {

// The number of a text: leading blanks are skipped, then an optional sign,
// digits with at most one decimal point; reading stops at the first other
// character. An empty text, or one without a leading number, gives 0. However
// many digits the text holds, the value stays finite: it is held at the
// largest double.
double LeadingNumber(const QString &text);

// The leading number cut toward zero to a whole number, held at the ends of
// int's range ("99999999999999999999" gives INT_MAX).
int LeadingInt(const QString &text);

// x cut toward zero, held at the ends of the type's range; NaN gives 0.
int64_t SaturateInt64(double x);
int SaturateInt(double x);

// True when the text starts (after blanks and a sign) with a digit, or with a
// point followed by a digit.
bool HasLeadingNumber(const QString &text);

// x written with 15 significant digits and read back: a value that lies a
// representation error below a half counts as the half.
double Round15(double x);

// Nearest integer, a tie to the even one (after Round15); held at the ends of
// int64_t's range.
int64_t RoundHalfEven(double x);

// Nearest integer, a tie away from zero (after Round15); held at the ends of
// int64_t's range.
int64_t RoundHalfAway(double x);

// x written with at least `intDigits` integer digits and exactly `decimals`
// decimals, rounded at the last digit with halves away from zero, as the
// format "000.00000" (intDigits 3, decimals 5) writes it.
QString FormatFixed(double x, int intDigits, int decimals);

// Two decimal digits of a packed BCD byte; nothing when a nibble is above 9.
std::optional<int> BcdByte(uint8_t b);
uint8_t ToBcd(int twoDigits);

} // namespace kova
