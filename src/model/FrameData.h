#pragma once
// The radio's 1024-byte configuration memory, held as 16 blocks of 64 bytes.
// Every byte is named by its radio address 0x000-0x3FF: block A / 64, offset
// A % 64. An address, block or offset out of range is a caller's error and is
// refused with std::out_of_range, never wrapped.
#include <QByteArray>
#include <array>
#include <cstdint>

namespace kova {

class FrameData {
public:
    static constexpr int kBlocks = 16;
    static constexpr int kBlockSize = 64;
    static constexpr int kSize = kBlocks * kBlockSize;

    FrameData() { bytes_.fill(0); }

    uint8_t at(int address) const;
    void set(int address, uint8_t value);
    uint8_t element(int block, int offset) const;
    void setElement(int block, int offset, uint8_t value);

    // Bits of one byte.
    bool bit(int address, int bit) const { return (at(address) >> bit) & 1; }
    void setBit(int address, int bit, bool on);

    QByteArray block(int block) const;
    void setBlock(int block, const QByteArray &bytes); // exactly 64 bytes

    // A run of bytes by address; the whole run must lie inside the image.
    QByteArray range(int address, int length) const;
    void setRange(int address, const QByteArray &bytes);

    QByteArray bytes() const;
    void setBytes(const QByteArray &bytes); // exactly 1024 bytes
    void fill(uint8_t value) { bytes_.fill(value); }

    bool operator==(const FrameData &o) const { return bytes_ == o.bytes_; }
    bool operator!=(const FrameData &o) const { return bytes_ != o.bytes_; }

private:
    static void checkAddress(int address);
    std::array<uint8_t, kSize> bytes_;
};

// Radio addresses named by more than one part of the program.
namespace addr {
constexpr int ChannelBase = 0x000; // channel n at 16 * n, n = 1..16
constexpr int OscValue = 0x11C;
constexpr int PttIdType = 0x133;
constexpr int PttBeginCode = 0x140;
constexpr int PttEndCode = 0x150;
constexpr int PriorityMode = 0x160; // 0 None, 1 Fixed, 2 Selected
constexpr int PriorityChannel = 0x161;
constexpr int ScanAddLow = 0x17E;  // channels 1-8
constexpr int ScanAddHigh = 0x17F; // channels 9-16
constexpr int TuningStart = 0x180;
constexpr int TuningEnd = 0x1B7;
constexpr int IdentStart = 0x1B8;
constexpr int BandCode = 0x1BD;
constexpr int ModelCode = 0x1BE;
constexpr int TestChannels = 0x280; // test channel n at 0x280 + 8 * (n - 1)
constexpr int NoEditorStart = 0x340;
} // namespace addr

// The priority modes stored at addr::PriorityMode.
constexpr uint8_t kPriorityNone = 0;
constexpr uint8_t kPriorityFixed = 1;
constexpr uint8_t kPrioritySelected = 2;

constexpr int ChannelAddress(int channel) { return 16 * channel; }
constexpr int TestChannelAddress(int n) { return addr::TestChannels + 8 * (n - 1); }

} // namespace kova
