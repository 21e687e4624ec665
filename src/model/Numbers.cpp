/*
 * Text is turned into numbers and back here, with defined results at the limits. LeadingNumber
 * reads the numeric start of a text, and the Saturate functions clamp a double to an integer type.
 * The rounding functions first cut the value to 15 significant digits, so binary noise does not
 * decide a tie. FormatFixed builds on that rounding, and the last two functions convert packed
 * decimal bytes.
 */
#include "model/Numbers.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kova {

namespace {

// The extent of the number at the start of the text: [begin, end) within it.
bool scanLeadingNumber(const QString &text, int *begin, int *end)
{
    int i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    const int start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false;
    bool point = false;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            // The number ends at the first other character, a second point included: "12.5kHz"
            // gives 12.5 and "1.2.3" gives 1.2.
            break;
        }
        ++i;
    }
    *begin = start;
    *end = i;
    // A sign or a point alone is no number, so "-." fails while ".5" passes.
    return digits;
}

} // namespace

bool HasLeadingNumber(const QString &text)
{
    int b = 0, e = 0;
    return scanLeadingNumber(text, &b, &e);
}

double LeadingNumber(const QString &text)
{
    int b = 0, e = 0;
    if (!scanLeadingNumber(text, &b, &e))
        return 0.0;
    // Only the scanned part reaches strtod, which would otherwise accept exponents: "1e5" reads as
    // 1.
    const QByteArray ascii = text.mid(b, e - b).toLatin1();
    const double v = std::strtod(ascii.constData(), nullptr);
    // A digit string too long for a double becomes infinity in strtod and is brought back to
    // DBL_MAX here.
    return std::fmax(-DBL_MAX, std::fmin(v, DBL_MAX));
}

int LeadingInt(const QString &text) { return SaturateInt(LeadingNumber(text)); }

int64_t SaturateInt64(double x)
{
    // The limits are tested before the cast, as converting an out-of-range double to an integer is
    // undefined.
    constexpr double limit = 9223372036854775808.0; // 2^63, the first double beyond int64_t
    if (std::isnan(x))
        return 0;
    if (x >= limit)
        return INT64_MAX;
    if (x <= -limit)
        return INT64_MIN;
    return static_cast<int64_t>(x);
}

int SaturateInt(double x)
{
    const int64_t v = SaturateInt64(x);
    return static_cast<int>(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
}

// 1.005 * 100 is 100.49999999999999 as a double; at 15 digits it becomes 100.5, which
// RoundHalfAway takes to 101.
double Round15(double x)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return std::strtod(buf, nullptr);
}

int64_t RoundHalfEven(double x)
{
    const double r = Round15(x);
    // Floor keeps diff in 0..1 for negative values too: 2.5 stays at 2, 3.5 goes to 4, and -2.5
    // has floor -3, which is odd, so it goes to -2.
    const double f = std::floor(r);
    const double diff = r - f;
    int64_t i = SaturateInt64(f);
    // Beyond 2^53 a double has no fraction, so i + 1 never passes INT64_MAX.
    if (diff > 0.5 || (diff == 0.5 && (i % 2 != 0)))
        ++i;
    return i;
}

int64_t RoundHalfAway(double x) { return SaturateInt64(std::round(Round15(x))); }

// With x 146.52, intDigits 3 and decimals 5, scaled is 14652000, which splits into 146 and 52000
// and gives "146.52000". The sign is not counted in intDigits, and decimals must not be negative,
// or the divisor p would be 0.
QString FormatFixed(double x, int intDigits, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const int64_t scaled = RoundHalfAway(x * scale);
    const bool negative = scaled < 0;
    // Negating as unsigned also works for INT64_MIN, whose positive value does not fit int64_t.
    const uint64_t a = negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
    const uint64_t p = static_cast<uint64_t>(scale);
    QString intPart = QString::number(a / p).rightJustified(intDigits, QLatin1Char('0'));
    QString out = (negative ? QStringLiteral("-") : QString()) + intPart;
    if (decimals > 0)
        out += QLatin1Char('.') + QString::number(a % p).rightJustified(decimals, QLatin1Char('0'));
    return out;
}

// 0x47 gives 47, while 0x4A has a nibble above 9 and gives nothing.
std::optional<int> BcdByte(uint8_t b)
{
    const int hi = b >> 4, lo = b & 0x0F;
    if (hi > 9 || lo > 9)
        return std::nullopt;
    return hi * 10 + lo;
}

// The argument must be 0..99: 47 gives 0x47, but 100 would give 0xA0, which BcdByte rejects.
uint8_t ToBcd(int twoDigits) { return static_cast<uint8_t>((twoDigits / 10) * 16 + twoDigits % 10); }

} // namespace kova
