#pragma once
// The PTT ID settings in the image and the write-check flags that follow
// from them.
//
// The radio sends a DTMF code when the transmit key is pressed (begin of
// transmission, BOT), released (EOT) or both: the type at 0x133 (0 DTMF,
// 1 FleetSig), the mode at 0x132 (0 BOT, 1 EOT, 2 both) and two codes of 16
// bytes, the begin code at 0x140-0x14F and the end code at 0x150-0x15F. A
// code is one byte per character from its first byte on; 0xFF fills the rest
// (a code of sixteen 0xFF is empty).
//
// A code write never touches a byte outside the code's own 16: whatever it
// is given, it stores at most 16 bytes and fills the rest with 0xFF.
#include "model/FrameData.h"

#include <QByteArray>
#include <cstdint>

namespace kova {

constexpr int kPttCodeLength = 16;
constexpr int kPttModeAddress = 0x132;
constexpr uint8_t kPttTypeDtmf = 0;
constexpr uint8_t kPttTypeFleetSig = 1;

// The first byte of code k (0 begin, 1 end).
constexpr int PttCodeAddress(int k) { return addr::PttBeginCode + kPttCodeLength * k; }

// The code as its characters stand: the bytes of code k that are not 0xFF,
// in order (an empty code gives none).
QByteArray CompactPttCode(const FrameData &image, int k);
// Writes code k: the first 16 of `code`, then 0xFF to its 16th byte.
void WritePttCode(FrameData &image, int k, const QByteArray &code);

// PttCodeMissing for a mode byte: bit 0 when the begin code is required
// (BOT or both) and empty, bit 1 when the end code is required (EOT or
// both) and empty; 0 for a mode outside 0-2.
uint8_t MissingPttCodes(uint8_t mode, bool beginEmpty, bool endEmpty);

// The PTT flags as the image gives them: PttCodeMissing by the mode and the
// two codes; PttCodeCheck set under DTMF or when either code is empty,
// cleared under FleetSig with both codes present, and kept as it was under a
// type byte that is neither.
void DerivePttChecks();

} // namespace kova
