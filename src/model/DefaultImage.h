#pragma once
#include <cstdint>

namespace kova {

// The band of the default image, chosen by BandCode alone; limits in MHz.
struct DefaultBand {
    int lowerMHz;
    int upperMHz;
};
DefaultBand DefaultBandFor(uint8_t bandCode);

class FrameData;

// The six default test channels of a band (edges in whole MHz): test channels
// 1-6 as TestChannelRecords, receive and transmit around the band's middle
// and near its edges, all inside the band. Test channels 7-16 are not touched.
void WriteDefaultTestChannels(FrameData &image, int lowerMHz, int upperMHz);

// Rebuilds the whole image for the model that its two model bytes name: every
// byte 0xFF, the fixed defaults, the identity block and six test channels.
// Keeps BandCode and ModelCode; sets BandUpperMHz and BandLowerMHz from the
// default band. The new image replaces the old one as a whole (ReplaceImage).
void InitAllFrameData();

} // namespace kova
