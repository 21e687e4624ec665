/*
 * DecodeAllChannels snapshots the image's channel records into the model's table, then decodes
 * each channel the radio has, collecting its texts and erasing empty records.
 */
#include "model/ChannelTable.h"

namespace kova {

void LoadChannelTable()
{
    ModelState &m = Model();
    for (int c = 0; c < 16; ++c)
        for (int b = 0; b < 16; ++b)
            m.channelTable[c][b] = Image().at(ChannelAddress(c + 1) + b);
}

int FreeAreaBytes(int programmed) { return (Model().eightChannelModel ? 128 : 256) - 16 * programmed; }

void EraseChannelRecord(int n) { Image().setRange(ChannelAddress(n), QByteArray(16, '\xFF')); }

ChannelPass DecodeAllChannels()
{
    ModelState &m = Model();
    LoadChannelTable();
    ChannelPass pass;
    const int last = m.eightChannelModel ? 8 : 16;
    const bool vox = m.cur.vox; // the pass leaves CurVox as it was
    for (int n = 1; n <= last; ++n) {
        DecodedChannel d = DecodeImageChannel(n);
        // The texts were decoded before this erasure. The table row gets zeros in its first four
        // bytes only, while the image record becomes sixteen 0xFF bytes.
        if (d.empty()) {
            for (int b = 0; b < 4; ++b)
                m.channelTable[n - 1][b] = 0;
            EraseChannelRecord(n);
        } else {
            ++pass.programmed;
        }
        pass.rows.push_back({n, !d.empty(), d.strings});
        m.cur = d.strings;
        m.cur.vox = vox;
    }
    // Five programmed channels of sixteen leave 256 - 80 = 176 bytes.
    pass.freeBytes = FreeAreaBytes(pass.programmed);
    return pass;
}

} // namespace kova
