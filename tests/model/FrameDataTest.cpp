/*
 * Pins down how the 1024-byte image is addressed, that bad addresses and sizes throw, and which
 * model and band pairs mean an eight-channel radio.
 */
#include "model/FrameData.h"
#include "model/ModelState.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace kova;

TEST(FrameData, RadioAddressIsBlockAndOffset)
{
    FrameData f;
    // The image is 16 blocks of 64 bytes, and 0x1BD is 445, or 6 * 64 + 61.
    f.set(0x1BD, 0x33);
    EXPECT_EQ(f.element(6, 61), 0x33);
    f.setElement(4, 51, 0x01);
    EXPECT_EQ(f.at(0x133), 0x01);
    f.setElement(4, 0, 0xAB); // channel 16's record starts block 4
    EXPECT_EQ(f.at(ChannelAddress(16)), 0xAB);
    EXPECT_EQ(f.block(4).at(0), char(0xAB));
}

TEST(FrameData, OutOfRangeIsRefusedNeverWrapped)
{
    FrameData f;
    EXPECT_THROW(f.at(1024), std::out_of_range);
    EXPECT_THROW(f.at(-1), std::out_of_range);
    EXPECT_THROW(f.set(0x400, 1), std::out_of_range);
    EXPECT_THROW(f.element(16, 0), std::out_of_range);
    EXPECT_THROW(f.element(0, 64), std::out_of_range);
    EXPECT_THROW(f.block(-1), std::out_of_range);
    // The first four bytes would still fit, so the check at 1020 below proves that a range is
    // refused whole, not written in part.
    EXPECT_THROW(f.setRange(1020, QByteArray(8, 'x')), std::out_of_range);
    EXPECT_THROW(f.setBytes(QByteArray(1023, 'x')), std::invalid_argument);
    EXPECT_EQ(f.at(0), 0); // nothing was written by the refused calls
    EXPECT_EQ(f.at(1020), 0);
}

TEST(FrameData, EightChannelRule)
{
    // The model alone does not decide: 0xF9 with band 0x33 is not an eight-channel radio.
    const struct {
        uint8_t model, band;
        bool eight;
    } cases[] = {
        {0xF9, 0x21, true},  {0xF9, 0x00, true},  {0xF9, 0x71, true},
        {0xF9, 0x33, false}, {0xF8, 0x01, false}, {0xFC, 0x21, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsEightChannelModel(c.model, c.band), c.eight) << int(c.model) << " " << int(c.band);
}
