#include "channels/ChannelEdits.h"

namespace kova {

namespace {

// Where each directly written field lies in the record.
struct BitsPlace {
    int offset;    // byte of the record
    uint8_t mask;  // the field's bits
    int shift;     // of its lowest bit
};

BitsPlace placeOf(RecordBits field)
{
    switch (field) {
    case RecordBits::Compander: return {12, 0x01, 0};
    case RecordBits::BusyLock: return {12, 0x18, 3};
    case RecordBits::SpMute: return {12, 0x60, 5};
    case RecordBits::BeatShift: return {13, 0x40, 6};
    case RecordBits::Vox: return {13, 0x80, 7};
    case RecordBits::AutoDial: return {15, 0x07, 0};
    }
    return {12, 0, 0};
}

} // namespace

int RecordBitsValue(int channel, RecordBits field)
{
    const BitsPlace p = placeOf(field);
    return (Image().at(ChannelAddress(channel) + p.offset) & p.mask) >> p.shift;
}

void SetRecordBits(int channel, RecordBits field, int value)
{
    const BitsPlace p = placeOf(field);
    const int address = ChannelAddress(channel) + p.offset;
    const uint8_t old = Image().at(address);
    Image().set(address, static_cast<uint8_t>((old & ~p.mask) | ((value << p.shift) & p.mask)));
    // The autodial byte names memory m as 0xF8 + (m - 1): its upper bits are set.
    if (field == RecordBits::AutoDial)
        Image().set(address, static_cast<uint8_t>(Image().at(address) | 0xF8));
}

void SetChannelScanBit(int channel, bool on)
{
    if (channel >= 1 && channel <= 8)
        Image().setBit(addr::ScanAddLow, channel - 1, on);
    else if (channel >= 9 && channel <= 16)
        Image().setBit(addr::ScanAddHigh, channel - 9, on);
}

bool ChannelProgrammed(int channel) { return !DecodeImageChannel(channel).empty(); }

void ShowChannelRow(int channel)
{
    if (Model().gridRowSink)
        Model().gridRowSink(channel, DecodeImageChannel(channel).strings);
}

} // namespace kova
