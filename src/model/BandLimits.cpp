/*
 * Works out the frequency range of a radio in whole MHz from its model and band bytes.
 * SetBandLimits takes both bytes from the image, lets BandLimitTable find the row and puts the two
 * edges into Model(). The edges there are a copy, so it has to run again once those image bytes
 * change.
 */
#include "model/BandLimits.h"

#include "model/ModelBandTable.h"
#include "model/ModelState.h"
#include "model/Numbers.h"

namespace kova {

namespace {

// Rows in table order; edges in 10 Hz units.
struct LimitRow {
    uint8_t model;
    int band; // kAnyBand: any other band of this model
    int64_t lower;
    int64_t upper;
};

const LimitRow kLimitRows[] = {
    {0xF8, 0x01, 13600000, 17400000}, {0xF8, 0x21, 45000000, 49000000}, {0xF8, 0x43, 40000000, 43000000},
    {0xF8, 0x63, 37000000, 39000000}, {0xF8, 0x53, 35000000, 37000000}, {0xF8, kAnyBand, 40000000, 47000000},
    {0xF9, 0x00, 13600000, 17400000}, {0xF9, 0x01, 13600000, 17400000}, {0xF9, 0x20, 45000000, 49000000},
    {0xF9, 0x21, 45000000, 49000000}, {0xF9, 0x70, 47000000, 51200000}, {0xF9, 0x71, 47000000, 51200000},
    {0xF9, kAnyBand, 0, 0},           {0xFC, 0x01, 13600000, 17400000}, {0xFC, 0x21, 45000000, 49000000},
    {0xFC, 0x41, 40000000, 43000000}, {0xFC, kAnyBand, 0, 0},
};

} // namespace

BandLimits BandLimitTable(uint8_t modelCode, uint8_t bandCode)
{
    const LimitRow *row = FindModelBandRow(kLimitRows, modelCode, bandCode);
    const int64_t lower = row ? row->lower : 0;
    const int64_t upper = row ? row->upper : 0;
    // Table edges are in 10 Hz units, so 100000 of them make one MHz: 13600000 becomes 136.
    BandLimits limits{static_cast<int>(RoundHalfEven(lower / 100000.0)),
                      static_cast<int>(RoundHalfEven(upper / 100000.0))};
    // These two model codes get 400-470 whatever the lookup gave.
    if (modelCode == 0x00 || modelCode == 0xFF)
        limits = {400, 470};
    return limits;
}

void SetBandLimits()
{
    const BandLimits l = BandLimitTable(Image().at(addr::ModelCode), Image().at(addr::BandCode));
    Model().bandLowerMHz = l.lowerMHz;
    Model().bandUpperMHz = l.upperMHz;
}

} // namespace kova
