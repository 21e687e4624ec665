/*
 * Pins down how text is read as a number and how numbers are rounded and written out as
 * fixed-width text. The first three tests cover ordinary values and ties; the last goes past the
 * range of int and int64_t, where results must stop at the limit. The tests keep no shared state,
 * so their order does not matter.
 */
#include "model/Numbers.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

using namespace kova;

TEST(Numbers, LeadingNumberReadsDigitsWithOnePoint)
{
    // Reading skips leading blanks and stops at the first character that cannot continue the
    // number, so "1.2.3" gives 1.2; text that starts with a letter gives 0.
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"", 0},          {"abc", 0}, {"146.52", 146.52}, {"  12x", 12},       {"1.2.3", 1.2},   {"D023N", 0},
        {"88.56", 88.56}, {"-5", -5}, {".5", 0.5},        {"Fleet List 3", 0}, {"000.00000", 0}, {"7", 7},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    // LeadingNumber gives 0 both for text without a number and for a real zero; this call tells
    // the two apart.
    EXPECT_FALSE(HasLeadingNumber(QStringLiteral("???.?????")));
    EXPECT_TRUE(HasLeadingNumber(QStringLiteral(" 0")));
}

TEST(Numbers, RoundingRules)
{
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4999999999999996), 2); // rounds to 2.5 at 15 digits: tie to even
    EXPECT_EQ(RoundHalfAway(2.5), 3);
    EXPECT_EQ(RoundHalfAway(1465.2 * 10000), 14652000);
}

TEST(Numbers, FixedFormats)
{
    // The 3 is a minimum of digits before the point, filled with zeros, so 50 becomes 050.00000;
    // the 5 is the number of decimals.
    EXPECT_EQ(FormatFixed(146.52, 3, 5), QStringLiteral("146.52000"));
    EXPECT_EQ(FormatFixed(0, 3, 5), QStringLiteral("000.00000"));
    EXPECT_EQ(FormatFixed(1465.2, 4, 4), QStringLiteral("1465.2000"));
    EXPECT_EQ(FormatFixed(50, 3, 5), QStringLiteral("050.00000"));
}

// However long the digit string, every number read from text is held at the
// ends of its type, never wrapped round to a value of the other sign.
TEST(Numbers, LongDigitStringsSaturate)
{
    // Four hundred nines exceed the largest double, about 1.8e308, so a plain conversion would
    // give infinity.
    const QString nines400 = QString(400, QLatin1Char('9'));
    const struct {
        QString text;
        int leadingInt;
        int64_t rounded;   // the value in units of 1e-5, by both rounding rules
        const char *fixed; // FormatFixed(value, 3, 5)
    } cases[] = {
        {QStringLiteral("99999999999999999999"), INT_MAX, INT64_MAX, "92233720368547.75807"},
        {QStringLiteral("-99999999999999999999"), INT_MIN, INT64_MIN, "-92233720368547.75808"},
        {QStringLiteral("9223372036854775807"), INT_MAX, INT64_MAX, "92233720368547.75807"},
        {QStringLiteral("2147483648"), INT_MAX, 214748364800000, "2147483648.00000"},
        {QStringLiteral("-2147483649.5"), INT_MIN, -214748364950000, "-2147483649.50000"},
        {QStringLiteral("2147483647"), INT_MAX, 214748364700000, "2147483647.00000"},
        {nines400, INT_MAX, INT64_MAX, "92233720368547.75807"},
        {QLatin1Char('-') + nines400, INT_MIN, INT64_MIN, "-92233720368547.75808"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(24).toStdString());
        const double v = LeadingNumber(c.text);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(LeadingInt(c.text), c.leadingInt);
        EXPECT_EQ(RoundHalfAway(v * 100000.0), c.rounded);
        EXPECT_EQ(RoundHalfEven(v * 100000.0), c.rounded);
        EXPECT_EQ(FormatFixed(v, 3, 5), QString::fromLatin1(c.fixed));
    }
    // NaN is neither above nor below a limit, so it has a result of its own, 0.
    EXPECT_EQ(SaturateInt64(std::nan("")), 0);
    EXPECT_EQ(LeadingInt(QStringLiteral("12.9")), 12);
    EXPECT_EQ(LeadingInt(QStringLiteral("-12.9")), -12);
}
