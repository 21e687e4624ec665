#pragma once
#include <cstdint>

namespace kova {

// The frequency limits of a radio in MHz, by its model and band bytes.
struct BandLimits {
    int lowerMHz;
    int upperMHz;
};

// BandLimitTable: 0 and 0 where the table knows no such model and band.
BandLimits BandLimitTable(uint8_t modelCode, uint8_t bandCode);

// Sets BandUpperMHz and BandLowerMHz from the image's model bytes.
void SetBandLimits();

} // namespace kova
