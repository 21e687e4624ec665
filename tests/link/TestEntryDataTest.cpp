// Taking apart what entering test mode reads: test-channel texts and the
// comparison with the image, the tuning block's places, the serial number.
#include "link/TestEntryData.h"
#include "link/LinkState.h"
#include "link/TuningBlockMap.h"
#include "model/ModelState.h"

#include <gtest/gtest.h>

namespace kova::test {
namespace {

QByteArray Bytes(const char *hex) { return QByteArray::fromHex(hex); }

class TestEntryDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        ResetLinkState();
        Image().fill(0xFF);
    }
};

TEST_F(TestEntryDataTest, TestChannelTexts)
{
    struct Case {
        const char *reply;
        const char *rx;
        const char *tx;
    };
    const Case cases[] = {
        {"0020651400216514", "146.52000", "146.52100"},
        {"00000045 00000045", "450.00000", "450.00000"},
        {"ff00000000000000", "0", "0"}, // empty, whatever follows
        {"ffffffffffffffff", "0", "0"},
        {"0020651 4ffffffff", "0", "0"}, // no transmit digits behind a receive frequency
        {"0a20651400216514", "0", "0"},  // a nibble above 9: never other characters
        {"002065140021651f", "0", "0"},
    };
    for (const Case &c : cases) {
        FormatTestChannel(5, Bytes(c.reply));
        EXPECT_EQ(Link().testFreqTable[4].rxMHz, c.rx) << c.reply;
        EXPECT_EQ(Link().testFreqTable[4].txMHz, c.tx) << c.reply;
    }
    EXPECT_EQ(Link().testFreqTable[3].rxMHz, ""); // the other entries keep theirs
}

TEST_F(TestEntryDataTest, TestChannelComparedWithTheImage)
{
    struct Case {
        const char *image;
        const char *reply;
        bool same;
    };
    const Case cases[] = {
        {"0020651400216514", "0020651400216514", true},
        {"0020651400216514", "0020651400226514", false}, // one byte differs
        {"ff00000000000000", "ff12345678123456", true},  // both empty
        {"ffffffffffffffff", "0020651400216514", false}, // empty in the image only
        {"0020651400216514", "ffffffffffffffff", false}, // empty in the radio only
        {"0a20651400216514", "0a20651400216514", true},  // the same bytes, digits or not
    };
    for (const Case &c : cases) {
        Image().setRange(TestChannelAddress(9), Bytes(c.image));
        EXPECT_EQ(CompareTestChannel(9, Bytes(c.reply)), c.same) << c.image << " / " << c.reply;
    }
}

// A test channel number outside 1-16 never reaches the table or the image:
// nothing is stored, and it matches nothing, whatever the reply holds.
TEST_F(TestEntryDataTest, TestChannelOutsideTheTableChangesNothing)
{
    const QByteArray reply = Bytes("0020651400216514");
    for (const int n : {0, 17, 30, 31, -1, 255}) {
        EXPECT_NO_THROW(FormatTestChannel(n, reply)) << n;
        EXPECT_FALSE(CompareTestChannel(n, reply)) << n;
    }
    for (const TestFreqEntry &entry : Link().testFreqTable)
        EXPECT_TRUE(entry.rxMHz.isEmpty() && entry.txMHz.isEmpty());
}

TEST_F(TestEntryDataTest, TuningBlockPlaces)
{
    QByteArray block(62, '\0');
    for (int i = 0; i < 62; ++i)
        block[i] = char(0x40 + i);
    UnpackTuningBlock(block);

    EXPECT_EQ(Image().at(0x1A7), 0x41); // bytes 1-4: 0x1A7 downward
    EXPECT_EQ(Image().at(0x1A4), 0x44);
    EXPECT_EQ(Image().at(0x185), 0x40 + 11);
    EXPECT_EQ(Image().at(0x181), 0x40 + 15);
    EXPECT_EQ(Image().at(0x19C), 0x40 + 43);
    EXPECT_EQ(Image().at(0x1AB), 0x40 + 50);
    EXPECT_EQ(Image().at(0x1AC), 0x40 + 54); // 54-57 rising
    EXPECT_EQ(Image().at(0x1AD), 0x40 + 55); // no window reads it
    EXPECT_EQ(Image().at(0x1AF), 0x40 + 57);
    EXPECT_EQ(Image().at(0x180), 0xFF); // not in the block
    for (int a = 0x1B0; a <= 0x1B7; ++a)
        EXPECT_EQ(Image().at(a), 0xFF) << a;
    const std::array<uint8_t, 9> points{
        {0x40 + 10, 0x40 + 16, 0x40 + 28, 0x40 + 23, 0x40 + 33, 0x40 + 38, 0x40 + 45, 0x40 + 0, 0x40 + 5}};
    EXPECT_EQ(Link().testPointValues, points);
    // Bytes 22, 49 and 58-61 go nowhere.
    for (int a = 0x181; a <= 0x1AF; ++a)
        for (int unused : {22, 49, 58, 59, 60, 61})
            EXPECT_NE(Image().at(a), 0x40 + unused) << a;
}

TEST_F(TestEntryDataTest, SerialNumberFromTheInformationBlock)
{
    QByteArray block(34, ' ');
    block.replace(1, 7, "ABCDEFG");
    block[13] = 'X';
    block.replace(17, 8, "12345678");
    GetDJJInfo(block);
    EXPECT_EQ(RadioSerialNumberText(), "ABCDEFG X 12345678");
    GetDJJInfo(QByteArray("\0ZY", 3)); // a short block changes its first bytes only
    EXPECT_EQ(RadioSerialNumberText(), "ZYCDEFG X 12345678");
}

} // namespace
} // namespace kova::test
