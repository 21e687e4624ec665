#pragma once
// The process-wide values of the memory image and its channel codec, kept in
// one place. Tests call ResetModelState() to start from a fresh process.
#include "model/FrameData.h"

#include <QString>
#include <array>
#include <functional>

namespace kova {

// The texts of the one channel being decoded, edited or encoded.
struct ChannelStrings {
    QString rxFreq; // "146.52000"; "000.00000" for an empty channel
    QString txFreq; // "" when there is no transmit frequency
    QString decode; // tone texts: the None text, "67.0", "D023N"
    QString encode;
    QString txPower;    // High / Low
    QString wideNarrow; // Wide / Narrow
    QString selSignal;  // None / DTMF / FleetSig / ""
    QString busyLock;   // Off / Carrier / QT/DQT / ""
    QString spMute;     // Carrier / Carrier + Opt.Sig. / Carrier or Opt.Sig. / ""
    QString pttId;
    QString autoDial;   // "1".."8"
    QString scanAdd;    // Yes / No
    bool shift = false; // beat shift
    bool vox = false;
    bool yaKuo = false; // compander

    bool operator==(const ChannelStrings &o) const;
};

using ChannelTableData = std::array<std::array<int, 16>, 16>;

struct ModelState {
    FrameData frameData;             // FrameData
    int bandUpperMHz = 0;            // BandUpperMHz
    int bandLowerMHz = 0;            // BandLowerMHz
    bool eightChannelModel = false;  // EightChannelModel
    ChannelTableData channelTable{}; // ChannelTable
    ChannelStrings cur;              // CurRxFreq ... CurAutoDial
    bool imageFromRadio = false;     // the image is as last read from the connected radio;
                                     // replacing it any other way clears this

    // Row n (1-16) of the channel grid takes the texts of channel n; the
    // channel window installs it, the codec calls it whenever it encodes.
    std::function<void(int, const ChannelStrings &)> gridRowSink;
};

ModelState &Model();
FrameData &Image(); // Model().frameData
void ResetModelState();

// Flags that the write to the radio tests before it starts.
struct WriteChecks {
    bool priorityChInvalid = false; // PriorityChInvalid
    bool priorityFixed = false;     // PriorityFixed
    int priorityChNo = 0;           // PriorityChNo, 0 for none
    bool pttCodeCheck = false;      // PttCodeCheck
    uint8_t pttCodeMissing = 0;     // PttCodeMissing: bit 0 begin, bit 1 end
    bool fleetOwnInvalid = false;   // FleetOwnInvalid
};

WriteChecks &Checks();
void ResetWriteChecks();

// The priority flags as the image's scan block gives them: PriorityFixed when
// the priority mode (0x160) is Fixed; PriorityChNo the priority channel
// (0x161) when that is 1-16 in mode Fixed, else 0; PriorityChInvalid in mode
// Fixed without such a channel.
void DerivePriorityChecks();

// The document's image is replaced as a whole (New, Open, a completed read,
// the memory map, a model change): the image takes `image`, and the flags
// that follow from its contents are derived from it again.
void ReplaceImage(const FrameData &image);

// EightChannelModel by the radio's model and band bytes: ModelCode 0xF9 with
// BandCode 0x00, 0x01, 0x20, 0x21, 0x70 or 0x71.
bool IsEightChannelModel(uint8_t modelCode, uint8_t bandCode);
bool ComputeEightChannelModel(const FrameData &image);
// Recomputes Model().eightChannelModel from the image and returns it.
bool UpdateEightChannelModel();

} // namespace kova
