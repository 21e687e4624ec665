/*
 * A factory-state image is built here in a local copy and then made the current one.
 * InitAllFrameData saves the two model bytes, fills everything with 0xFF, lays the fixed values
 * and identity bytes over that, and lets the band code pick the frequency limits. Those limits go
 * into the model state and also place the six test channels. Both functions finish through
 * ReplaceImage, which derives the write checks again.
 */
#include "model/DefaultImage.h"

#include "model/ChannelCodec.h"
#include "model/ModelState.h"

#include <utility>

namespace kova {

namespace {

// Fixed defaults: radio address, value.
const std::pair<int, uint8_t> kFixedDefaults[] = {
    // DTMF settings
    {0x110, 0x00},
    {0x111, 0x00},
    {0x112, 0x0A},
    {0x113, 0x00},
    {0x114, 0x00},
    {0x115, 0x01},
    {0x116, 0x00},
    {0x117, 0x0A},
    {0x118, 0x00},
    {0x119, 0x00},
    {0x11A, 0x00},
    // oscillator, programmable keys
    {0x11C, 0x55},
    {0x11D, 0x0C},
    {0x11E, 0x0A},
    // DTMF ID code "000"
    {0x120, 0x30},
    {0x121, 0x30},
    {0x122, 0x30},
    // low transmit power level
    {0x12B, 0xA0},
    // optional features (0x133 PTT ID type DTMF)
    {0x12C, 0x00},
    {0x12D, 0x00},
    {0x12E, 0x01},
    {0x12F, 0x01},
    {0x130, 0x04},
    {0x131, 0x05},
    {0x132, 0x00},
    {0x133, 0x00},
    {0x134, 0x04},
    {0x135, 0x01},
    {0x136, 0x01},
    {0x137, 0x00},
    {0x138, 0x00},
    {0x139, 0x00},
    {0x13A, 0x05},
    {0x13B, 0x01},
    {0x13C, 0x00},
    {0x13D, 0x00},
    {0x13E, 0x00},
    {0x13F, 0xEE},
    // begin-of-transmission code "12345"
    {0x140, 0x31},
    {0x141, 0x32},
    {0x142, 0x33},
    {0x143, 0x34},
    {0x144, 0x35},
    // scan settings (0x161 priority channel stays empty)
    {0x160, 0x00},
    {0x162, 0x1F},
    {0x163, 0x33},
    {0x164, 0x01},
    {0x165, 0x05},
    {0x166, 0x00},
    {0x167, 0x05},
    {0x168, 0x00},
    // FleetSig own settings (0x170 stays empty)
    {0x171, 0x00},
    {0x172, 0x00},
    {0x173, 0x90},
    {0x174, 0x01},
    {0x175, 0x00},
    {0x176, 0x0A},
    {0x177, 0x00},
    {0x178, 0x01},
    // bytes without an editor, scan-add map (no channel scanned), stun type
    {0x179, 0x00},
    {0x17C, 0x00},
    {0x17D, 0x00},
    {0x17E, 0x00},
    {0x17F, 0x00},
    {0x1FA, 0x00},
};

struct BandRow {
    uint8_t bandCode;
    DefaultBand band;
};

const BandRow kDefaultBands[] = {
    {0x00, {136, 174}}, {0x01, {136, 174}}, {0x02, {136, 150}}, {0x03, {150, 174}}, {0x20, {450, 490}},
    {0x21, {450, 490}}, {0x33, {440, 480}}, {0x41, {400, 430}}, {0x43, {400, 430}}, {0x53, {350, 370}},
    {0x63, {370, 390}}, {0x70, {470, 512}}, {0x71, {470, 512}}, {0x73, {400, 470}}, {0xF0, {100, 550}},
};

constexpr int kUnitsPerMHz = 100000; // FreqBcd counts 10 Hz units

} // namespace

// The code must match a row exactly, and each code is listed once, so row order does not matter.
// An unlisted code such as 0x72 gets 440-480 MHz.
DefaultBand DefaultBandFor(uint8_t bandCode)
{
    for (const BandRow &row : kDefaultBands)
        if (row.bandCode == bandCode)
            return row.band;
    return {440, 480};
}

void InitAllFrameData()
{
    // Work on a copy, and take the two model bytes from it before the fill wipes them; they select
    // the identity bytes and the band below and are put back at the end.
    FrameData image = Image();
    const uint8_t band = image.at(addr::BandCode);
    const uint8_t model = image.at(addr::ModelCode);

    // Addresses that no later step sets stay 0xFF. The priority channel at 0x161 is one of them,
    // so it names no channel.
    image.fill(0xFF);
    for (const auto &[address, value] : kFixedDefaults)
        image.set(address, value);

    image.set(0x1B8, 0x50);
    image.set(0x1B9, band < 0x02 ? 0x32 : 0x33);
    image.set(0x1BA, 0x32);
    image.set(0x1BB, 0x30);
    // For a model code other than these three, 0x1BC keeps 0xFF from the fill.
    if (model == 0xF8)
        image.set(0x1BC, 0x37);
    else if (model == 0xF9)
        image.set(0x1BC, 0x32);
    else if (model == 0xFC)
        image.set(0x1BC, 0x36);
    image.set(addr::BandCode, band);
    image.set(addr::ModelCode, model);

    const DefaultBand b = DefaultBandFor(band);
    Model().bandUpperMHz = b.upperMHz;
    Model().bandLowerMHz = b.lowerMHz;
    // This call already makes the copy the current image, so the fixed values and the model bytes
    // have to be in it by now.
    WriteDefaultTestChannels(image, b.lowerMHz, b.upperMHz);
    ReplaceImage(image);
}

void WriteDefaultTestChannels(FrameData &image, int lowerMHz, int upperMHz)
{
    const int64_t lo = int64_t(lowerMHz) * kUnitsPerMHz;
    const int64_t hi = int64_t(upperMHz) * kUnitsPerMHz;
    // For 136-174 MHz, lo is 13600000 and hi 17400000, so mid is 15500000. Test channel 1 then
    // receives on 155.05000 and transmits on 155.10000, and test channel 3 uses 173.95000 and
    // 173.90000.
    const int64_t mid = (lo + hi) / 2; // lo + hi is always even here

    // Receive and transmit of test channels 1-6, in 10 Hz units.
    const int64_t testChannels[6][2] = {
        {mid + 5000, mid + 10000},  {lo + 5000, lo + 10000},    {hi - 5000, hi - 10000}, {mid, mid},
        {mid + 20000, mid + 20000}, {mid + 40000, mid + 40000},
    };
    for (int n = 1; n <= 6; ++n) {
        // A record is eight bytes, receive first and transmit four bytes on: test channel 2 has
        // them at 0x288 and 0x28C.
        image.setRange(TestChannelAddress(n), EncodeFreqBcd(testChannels[n - 1][0]));
        image.setRange(TestChannelAddress(n) + 4, EncodeFreqBcd(testChannels[n - 1][1]));
    }
    // The caller's object is changed and also becomes the program's image, which clears
    // imageFromRadio.
    ReplaceImage(image);
}

} // namespace kova
