/*
 * Builds the full 1024-byte image expected after a reset for each model and band in the tables,
 * and compares it byte by byte with what InitAllFrameData leaves. The expected image starts as all
 * 0xFF, then takes the fixed runs, the identification bytes and the test channels of the band. The
 * model and band bytes must be in the image before the reset, because they steer the rest and are
 * carried over. The reset also leaves the band limits in the shared model state, but not the
 * eight-channel flag.
 */
#include "model/DefaultImage.h"
#include "ModelFixture.h"

using namespace kova;
using namespace kova::test;

namespace {

// The default image as the radio's documentation lists it: address, bytes.
const struct {
    // Addresses that no run here and no later step covers are expected to stay 0xFF.
    int address;
    const char *bytes;
} kFixed[] = {
    {0x110, "00 00 0A 00 00 01 00 0A 00 00 00"},
    {0x11C, "55 0C 0A"},
    {0x120, "30 30 30"},
    {0x12B, "A0 00 00 01 01 04 05 00 00 04 01 01 00 00 00 05 01 00 00 00 EE"},
    {0x140, "31 32 33 34 35"},
    {0x160, "00"},
    {0x162, "1F 33 01 05 00 05 00"},
    {0x171, "00 00 90 01 00 0A 00 01 00"},
    {0x17C, "00 00 00 00"},
    {0x1FA, "00"},
};

// The limits and test channels depend on the band byte alone, so each case is tried with each of
// the models.
struct BandCase {
    uint8_t band;
    int lower, upper;         // MHz
    // Six channels of two frequencies, each four BCD bytes in 10 Hz steps, lowest pair first. For
    // 136-174 the middle is 155 MHz, so channel 1 starts with 155.05, or 15505000, stored as 00 50
    // 50 15, followed by 155.10 as 00 00 51 15.
    const char *testChannels; // the 48 bytes at 0x280
};

// Test channels 1-6: mid+50k/mid+100k, lo+50k/lo+100k, hi-50k/hi-100k, mid, mid+200k, mid+400k.
const BandCase kBands[] = {
    {0x00, 136, 174,
     "00 50 50 15 00 00 51 15 00 50 60 13 00 00 61 13 00 50 39 17 00 00 39 17 00 00 50 15 00 00 50 15 00 00 52 15 00 "
     "00 52 15 00 00 54 15 00 00 54 15"},
    {0x01, 136, 174,
     "00 50 50 15 00 00 51 15 00 50 60 13 00 00 61 13 00 50 39 17 00 00 39 17 00 00 50 15 00 00 50 15 00 00 52 15 00 "
     "00 52 15 00 00 54 15 00 00 54 15"},
    {0x02, 136, 150,
     "00 50 30 14 00 00 31 14 00 50 60 13 00 00 61 13 00 50 99 14 00 00 99 14 00 00 30 14 00 00 30 14 00 00 32 14 00 "
     "00 32 14 00 00 34 14 00 00 34 14"},
    {0x03, 150, 174,
     "00 50 20 16 00 00 21 16 00 50 00 15 00 00 01 15 00 50 39 17 00 00 39 17 00 00 20 16 00 00 20 16 00 00 22 16 00 "
     "00 22 16 00 00 24 16 00 00 24 16"},
    {0x20, 450, 490,
     "00 50 00 47 00 00 01 47 00 50 00 45 00 00 01 45 00 50 99 48 00 00 99 48 00 00 00 47 00 00 00 47 00 00 02 47 00 "
     "00 02 47 00 00 04 47 00 00 04 47"},
    {0x21, 450, 490,
     "00 50 00 47 00 00 01 47 00 50 00 45 00 00 01 45 00 50 99 48 00 00 99 48 00 00 00 47 00 00 00 47 00 00 02 47 00 "
     "00 02 47 00 00 04 47 00 00 04 47"},
    {0x33, 440, 480,
     "00 50 00 46 00 00 01 46 00 50 00 44 00 00 01 44 00 50 99 47 00 00 99 47 00 00 00 46 00 00 00 46 00 00 02 46 00 "
     "00 02 46 00 00 04 46 00 00 04 46"},
    {0x41, 400, 430,
     "00 50 50 41 00 00 51 41 00 50 00 40 00 00 01 40 00 50 99 42 00 00 99 42 00 00 50 41 00 00 50 41 00 00 52 41 00 "
     "00 52 41 00 00 54 41 00 00 54 41"},
    {0x43, 400, 430,
     "00 50 50 41 00 00 51 41 00 50 00 40 00 00 01 40 00 50 99 42 00 00 99 42 00 00 50 41 00 00 50 41 00 00 52 41 00 "
     "00 52 41 00 00 54 41 00 00 54 41"},
    {0x53, 350, 370,
     "00 50 00 36 00 00 01 36 00 50 00 35 00 00 01 35 00 50 99 36 00 00 99 36 00 00 00 36 00 00 00 36 00 00 02 36 00 "
     "00 02 36 00 00 04 36 00 00 04 36"},
    {0x63, 370, 390,
     "00 50 00 38 00 00 01 38 00 50 00 37 00 00 01 37 00 50 99 38 00 00 99 38 00 00 00 38 00 00 00 38 00 00 02 38 00 "
     "00 02 38 00 00 04 38 00 00 04 38"},
    {0x70, 470, 512,
     "00 50 10 49 00 00 11 49 00 50 00 47 00 00 01 47 00 50 19 51 00 00 19 51 00 00 10 49 00 00 10 49 00 00 12 49 00 "
     "00 12 49 00 00 14 49 00 00 14 49"},
    {0x71, 470, 512,
     "00 50 10 49 00 00 11 49 00 50 00 47 00 00 01 47 00 50 19 51 00 00 19 51 00 00 10 49 00 00 10 49 00 00 12 49 00 "
     "00 12 49 00 00 14 49 00 00 14 49"},
    {0x73, 400, 470,
     "00 50 50 43 00 00 51 43 00 50 00 40 00 00 01 40 00 50 99 46 00 00 99 46 00 00 50 43 00 00 50 43 00 00 52 43 00 "
     "00 52 43 00 00 54 43 00 00 54 43"},
    {0x83, 440, 480,
     "00 50 00 46 00 00 01 46 00 50 00 44 00 00 01 44 00 50 99 47 00 00 99 47 00 00 00 46 00 00 00 46 00 00 02 46 00 "
     "00 02 46 00 00 04 46 00 00 04 46"},
    {0xF0, 100, 550,
     "00 50 50 32 00 00 51 32 00 50 00 10 00 00 01 10 00 50 99 54 00 00 99 54 00 00 50 32 00 00 50 32 00 00 52 32 00 "
     "00 52 32 00 00 54 32 00 00 54 32"},
};

// 0x5A stands for a model without an identification byte of its own; its 0xFF is the same as the
// blank fill.
const struct {
    uint8_t model;
    int lastIdentByte;
} kModels[] = {
    {0xF8, 0x37},
    {0xF9, 0x32},
    {0xFC, 0x36},
    {0x5A, 0xFF},
};

QByteArray expectedImage(uint8_t model, const BandCase &band)
{
    // The blank fill has to come first, since the later steps overwrite parts of it.
    QByteArray img(1024, '\xFF');
    for (const auto &f : kFixed) {
        const QByteArray b = hex(f.bytes);
        img.replace(f.address, b.size(), b);
    }
    img[0x1B8] = 0x50;
    // Only bands 0x00 and 0x01 give 0x32. Bands 0x02 and 0x03 give 0x33, although their ranges lie
    // within the same 136-174 MHz.
    img[0x1B9] = band.band < 0x02 ? 0x32 : 0x33;
    img[0x1BA] = 0x32;
    img[0x1BB] = 0x30;
    for (const auto &m : kModels)
        if (m.model == model)
            img[0x1BC] = char(m.lastIdentByte);
    img[0x1BD] = char(band.band);
    img[0x1BE] = char(model);
    const QByteArray tc = hex(band.testChannels);
    img.replace(0x280, tc.size(), tc);
    return img;
}

class DefaultImage : public ModelTest {};

} // namespace

TEST_F(DefaultImage, EveryModelAndBandByteForByte)
{
    for (const auto &m : kModels) {
        for (const BandCase &b : kBands) {
            // The filler is neither 0xFF nor 0x00, so a blank or zero byte that the reset forgets
            // to write shows up. It also overwrites the model and band bytes, which is why they
            // are set afterwards.
            Image().setBytes(QByteArray(1024, '\x5A')); // whatever the image held before
            Image().set(addr::BandCode, b.band);
            Image().set(addr::ModelCode, m.model);
            InitAllFrameData();
            const QByteArray want = expectedImage(m.model, b);
            const QByteArray got = Image().bytes();
            for (int a = 0; a < 1024; ++a)
                ASSERT_EQ(uint8_t(got[a]), uint8_t(want[a]))
                    << "model " << std::hex << int(m.model) << " band " << int(b.band) << " at 0x" << a;
            // These limits need not match BandLimitTable: band 0x33 gives 440-480 here for each
            // model, while the table has 400-470 for 0xF8 and 0 and 0 for 0xF9.
            EXPECT_EQ(Model().bandLowerMHz, b.lower);
            EXPECT_EQ(Model().bandUpperMHz, b.upper);
        }
    }
}

TEST_F(DefaultImage, KeepsModelBytesAndLeavesOtherStateAlone)
{
    Image().set(addr::BandCode, 0x71);
    Image().set(addr::ModelCode, 0xF9);
    // 0xF9 with band 0x71 is an eight-channel pair, so a reset that worked out the flag itself
    // would turn this to true.
    Model().eightChannelModel = false;
    InitAllFrameData();
    EXPECT_EQ(Image().at(0x1BD), 0x71);
    EXPECT_EQ(Image().at(0x1BE), 0xF9);
    EXPECT_EQ(Image().at(0x1B9), 0x33);
    EXPECT_EQ(Image().at(0x1BC), 0x32);
    EXPECT_FALSE(Model().eightChannelModel); // the callers recompute it
}
