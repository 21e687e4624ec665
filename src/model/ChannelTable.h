#pragma once
#include "model/ChannelCodec.h"

#include <vector>

namespace kova {

// ChannelTable(c, b) = the image byte at 16 * (c + 1) + b, all 16 channels.
void LoadChannelTable();

// One decoding pass over every channel of the radio (8 or 16): the texts of
// each, empty channels erased to 0xFF (their scan bits kept), and the free
// channel memory in bytes. Leaves Model().cur holding the last channel's texts.
struct ChannelPass {
    struct Row {
        int channel;
        bool programmed;
        ChannelStrings strings;
    };
    std::vector<Row> rows;
    int programmed = 0;
    int freeBytes = 0;
};
ChannelPass DecodeAllChannels();

// The channel memory left with `programmed` channels: 128 bytes on an
// eight-channel radio, else 256, less 16 a channel.
int FreeAreaBytes(int programmed);

// Erases record n to 16 bytes of 0xFF.
void EraseChannelRecord(int n);

} // namespace kova
