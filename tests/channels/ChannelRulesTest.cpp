/*
 * Checks the text rules for channel fields: a typed frequency is moved onto a raster inside the
 * band limits, a typed tone is turned into a storable text, and a new channel gets its starting
 * strings. The rules are called directly, without a window, mostly from tables of typed text and
 * expected result. Tone texts and default strings depend on the global language flag, so those
 * tests set it before calling a rule.
 */
#include "channels/ChannelRules.h"
#include "model/ChannelCodec.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

using namespace kova;

TEST(FrequencyRule, BandAndRaster)
{
    // The result is the nearest point of a 5 kHz or a 6.25 kHz raster: 146.519 is 1 kHz from
    // 146.520 but 0.25 kHz from 146.51875. 146.01125 is 1.25 kHz from both 146.010 and 146.0125,
    // and the lower is expected. Beyond a limit, the limit is returned with outOfRange set.
    const struct {
        const char *typed;
        int lo, hi;
        const char *result;
        bool outOfRange;
    } cases[] = {
        {"146.52", 136, 174, "146.52000", false},    {"146.5", 136, 174, "146.50000", false},
        {"146.516", 136, 174, "146.51500", false},   {"146.519", 136, 174, "146.51875", false},
        {"146.5225", 136, 174, "146.52500", false},  {"146.0025", 136, 174, "146.00000", false}, // a tie: 6.25 kHz wins
        {"146.01125", 136, 174, "146.01000", false}, {"146.01375", 136, 174, "146.01250", false},
        {"174", 136, 174, "174.00000", false},       {"136", 136, 174, "136.00000", false},
        {"174.001", 136, 174, "174.00000", true},    {"135.9", 136, 174, "136.00000", true},
        {"1.2.3", 136, 174, "136.00000", true},      {"462.5625", 400, 470, "462.56250", false},
        {"462.56", 400, 470, "462.56000", false},    {"87.5", 50, 100, "087.50000", false},
    };
    for (const auto &c : cases) {
        const FrequencyResult r = FrequencyRule(QString::fromLatin1(c.typed), c.lo, c.hi);
        EXPECT_EQ(r.text, QString::fromLatin1(c.result)) << c.typed;
        EXPECT_EQ(r.outOfRange, c.outOfRange) << c.typed;
        // Out of range is not refused: a usable text still comes back.
        EXPECT_FALSE(r.refused);
    }
}

TEST(FrequencyRule, NoBandLimitsRefusesAndWarns)
{
    std::vector<MsgRequest> asked;
    // The responder holds a reference to the local vector, so it has to be removed before the test
    // returns.
    SetMessageResponder([&](const MsgRequest &r) {
        asked.push_back(r);
        return MsgAnswer::Ok;
    });
    const FrequencyResult r = FrequencyRule(QStringLiteral("146.52"), 0, 0);
    EXPECT_TRUE(r.refused);
    EXPECT_TRUE(r.text.isEmpty());
    EXPECT_TRUE(asked.empty()); // the bare rule shows nothing
    SetMessageResponder(nullptr);
}

TEST(ToneTextRule, Examples)
{
    Language::setFlag(false);
    // Numbers are cut to one decimal, not rounded (88.59 gives 88.5), and kept within 67.0 to
    // 254.1. After a D, missing digits are filled with zeros on the right and an 8 becomes 7, so
    // D08 gives D070N.
    const struct {
        const char *typed;
        const char *result;
    } cases[] = {
        {"", "None"},      {"None", "None"},   {"67", "67.0"},    {"254.2", "254.1"}, {"66.9", "67.0"},
        {"N", "67.0"},     {"I", "67.0"},      {"88.59", "88.5"}, {"88.56", "88.5"},  {"100", "100.0"},
        {"69.3", "69.3"},  {"67.5", "67.5"},   {"1D2", "67.0"},   {"D", "D000N"},     {"D7", "D700N"},
        {"D023", "D023N"}, {"D023I", "D023I"}, {"D08", "D070N"},  {"D.23", "D023N"},  {"D12I", "D127N"},
        {"D23", "D230N"},  {"D000N", "D000N"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToneTextRule(QString::fromLatin1(c.typed)), QString::fromLatin1(c.result)) << c.typed;
}

TEST(ToneTextRule, NoneOfEitherLanguageAfterASwitch)
{
    Language::setFlag(false);
    EXPECT_EQ(ToneTextRule(QStringLiteral("无")), QStringLiteral("None"));
    Language::setFlag(true);
    EXPECT_EQ(ToneTextRule(QStringLiteral("None")), QStringLiteral("无"));
    EXPECT_EQ(ToneTextRule(QString()), QStringLiteral("无"));
    // Keeps the Chinese setting from reaching later tests.
    Language::reset();
}

TEST(ToneTextRule, EveryResultEncodesAsItReads)
{
    Language::setFlag(false);
    for (const char *typed : {"67", "254.9", "D9", "D12I", "D.2", "131.85", "None", ""}) {
        const QString t = ToneTextRule(QString::fromLatin1(typed));
        const auto word = EncodeToneText(t);
        // Stops here on an empty result, because the next line dereferences it.
        ASSERT_TRUE(word.has_value()) << typed;
        EXPECT_EQ(ToneText(uint8_t(word->at(0)), uint8_t(word->at(1))), t) << typed;
    }
}

TEST(NewChannel, DefaultTextsFollowThePttIdType)
{
    Language::setFlag(false);
    const ChannelStrings s = NewChannelStrings(QStringLiteral("146.52"), 0);
    EXPECT_EQ(s.rxFreq, QStringLiteral("146.52000"));
    EXPECT_EQ(s.txFreq, QStringLiteral("146.52000"));
    EXPECT_EQ(s.decode, QStringLiteral("None"));
    EXPECT_EQ(s.txPower, QStringLiteral("High"));
    EXPECT_EQ(s.wideNarrow, QStringLiteral("Wide"));
    EXPECT_EQ(s.scanAdd, QStringLiteral("Yes"));
    EXPECT_EQ(s.pttId, QStringLiteral("Off"));
    EXPECT_EQ(s.busyLock, QStringLiteral("Off"));
    // With type 2 the PTT ID starts empty instead of Off.
    EXPECT_EQ(NewChannelStrings(QStringLiteral("146.52"), 2).pttId, QString());
}
