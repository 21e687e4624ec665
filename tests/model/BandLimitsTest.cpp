/*
 * Checks how a model byte and a band byte select a frequency range in whole MHz, first through the
 * plain lookup, then through the routine that takes both bytes from the image and leaves the
 * limits in the shared model state.
 */
#include "model/BandLimits.h"
#include "ModelFixture.h"

using namespace kova;
using namespace kova::test;

TEST(BandLimitTable, RowByRow)
{
    // The model matters as well as the band: 0x41 is 400-470 on 0xF8 but 400-430 on 0xFC. A pair
    // without a range gives 0 and 0, as 0x33 does on 0xF9.
    const struct {
        uint8_t model, band;
        int lower, upper;
    } rows[] = {
        {0xF8, 0x01, 136, 174}, {0xF8, 0x21, 450, 490}, {0xF8, 0x43, 400, 430}, {0xF8, 0x63, 370, 390},
        {0xF8, 0x53, 350, 370}, {0xF8, 0x33, 400, 470}, {0xF8, 0x41, 400, 470}, {0xF8, 0x00, 400, 470},
        {0xF9, 0x00, 136, 174}, {0xF9, 0x01, 136, 174}, {0xF9, 0x20, 450, 490}, {0xF9, 0x21, 450, 490},
        {0xF9, 0x70, 470, 512}, {0xF9, 0x71, 470, 512}, {0xF9, 0x33, 0, 0},     {0xFC, 0x01, 136, 174},
        {0xFC, 0x21, 450, 490}, {0xFC, 0x41, 400, 430}, {0xFC, 0x00, 0, 0},     {0xFC, 0x43, 0, 0},
        {0x00, 0x01, 400, 470}, {0xFF, 0x01, 400, 470}, {0xFF, 0x71, 400, 470}, {0x12, 0x01, 0, 0},
    };
    for (const auto &r : rows) {
        const BandLimits l = BandLimitTable(r.model, r.band);
        EXPECT_EQ(l.lowerMHz, r.lower) << std::hex << int(r.model) << " " << int(r.band);
        EXPECT_EQ(l.upperMHz, r.upper) << std::hex << int(r.model) << " " << int(r.band);
    }
}

class SetBandLimitsTest : public ModelTest {};

TEST_F(SetBandLimitsTest, ReadsTheImageAndNeverChangesIt)
{
    Image().set(addr::ModelCode, 0xFC);
    Image().set(addr::BandCode, 0x41);
    const QByteArray before = Image().bytes();
    // The second call shows that repeating it is harmless to the image too.
    SetBandLimits();
    SetBandLimits();
    EXPECT_EQ(Model().bandLowerMHz, 400);
    EXPECT_EQ(Model().bandUpperMHz, 430);
    EXPECT_EQ(Image().bytes(), before);
}
