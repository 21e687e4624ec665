#include "model/Numbers.h"

#include <gtest/gtest.h>

using namespace kova;

TEST(Numbers, LeadingNumberReadsDigitsWithOnePoint)
{
    const struct { const char *text; double value; } cases[] = {
        {"", 0}, {"abc", 0}, {"146.52", 146.52}, {"  12x", 12}, {"1.2.3", 1.2},
        {"D023N", 0}, {"88.56", 88.56}, {"-5", -5}, {".5", 0.5}, {"Fleet List 3", 0},
        {"000.00000", 0}, {"7", 7},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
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
    EXPECT_EQ(FormatFixed(146.52, 3, 5), QStringLiteral("146.52000"));
    EXPECT_EQ(FormatFixed(0, 3, 5), QStringLiteral("000.00000"));
    EXPECT_EQ(FormatFixed(1465.2, 4, 4), QStringLiteral("1465.2000"));
    EXPECT_EQ(FormatFixed(50, 3, 5), QStringLiteral("050.00000"));
}
