#pragma once
// Where the radio keeps its FleetSig settings, and how a fleet or an ID is
// coded in them.
//
// A fleet (100-349) is stored as the fleet less 99 in one byte, an ID
// (1000-4999) as the ID less 999 in two bytes, low byte first. The own fleet
// and ID (0x170-0x172) mark "none" with 0xFF and 00 00; an entry of the
// eight-entry fleet list is three bytes (fleet, ID low, ID high), where 0
// means "All" and FF FF FF an empty entry.
#include "model/FrameData.h"

#include <QString>
#include <cstdint>

namespace kova {

namespace fleetsig {
constexpr int OwnFleet = 0x170;     // fleet - 99; 0xFF none
constexpr int OwnId = 0x171;        // ID - 999, two bytes; 00 00 (or a high byte 0xFF) none
constexpr int DelayTime = 0x173;    // data transmit modulation delay, ms, two bytes
constexpr int BaudRate = 0x175;     // 0 1200 bps, 1 2400 bps
constexpr int MsgModeTimer = 0x176; // message mode timer, s, two bytes; 0 Off
constexpr int SideTone = 0x178;     // PTT ID side tone: 0 off, 1 on (2 grey)

constexpr int FleetOffset = 99;
constexpr int FleetLowest = 100;
constexpr int FleetHighest = 349;
constexpr int IdOffset = 999;
constexpr int IdLowest = 1000;
constexpr int IdHighest = 4999;

constexpr int FleetListEntries = 8;
} // namespace fleetsig

// A two-byte value, low byte first, read as an unsigned number.
int ReadWord(const FrameData &image, int address);
void WriteWord(FrameData &image, int address, int value);

// The first address of fleet list entry 1-8: entries 1-4 from 0x1C0,
// entries 5-8 from 0x1D0, three bytes each.
int FleetListAddress(int entry);

// The two cells of a fleet list entry as the image holds it: empty for
// 0xFF (fleet) and FF FF (ID), `allText` for 0, else the number.
struct FleetEntryTexts {
    QString fleet;
    QString id;
};
FleetEntryTexts ReadFleetEntry(const FrameData &image, int entry, const QString &allText);

// Commits one cell of a fleet list entry (column 1 fleet, 2 ID) into the
// image: an empty text empties the whole entry; a text whose number is 0
// (or that starts with no number) stores "All"; any other number is brought
// into its range (100-349, 1000-4999). A value given on one side makes an
// empty other side "All". Returns the two cells as they now stand.
struct FleetCellCommit {
    QString cell;
    QString other;
};
FleetCellCommit CommitFleetCell(FrameData &image, int entry, int col, const QString &text, const QString &otherText,
                                const QString &allText);

} // namespace kova
