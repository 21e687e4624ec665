#pragma once
// Where the DTMF settings lie in the memory image, and the codes and memories
// that take more than one byte: the ID code and the stun code (ten bytes each,
// the characters then 0xFF) and the eight autodial memories (sixteen bytes
// each, the characters then spaces; an empty memory is sixteen 0xFF).
//
// Every writer here writes its own bytes and no other: a code never more than
// ten, a memory never more than sixteen, whatever text it is given.
#include <QString>
#include <cstdint>

namespace kova {

class FrameData;

namespace dtmf {
constexpr int kDtmfSpeed = 0x110;
constexpr int kFirstDigitTime = 0x111;
constexpr int kFirstDigitDelay = 0x112;
constexpr int kToneTime = 0x113;
constexpr int kDCodeAssign = 0x114;
constexpr int kSideTone = 0x115;
constexpr int kGroupCode = 0x116;
constexpr int kAutoResetTimer = 0x117;
constexpr int kCallAlert = 0x118;
constexpr int kTranspond = 0x119;
constexpr int kClearToTranspond = 0x11A;
constexpr int kIdCode = 0x120;
constexpr int kStunCode = 0x1F0;
constexpr int kCodeLength = 10;
constexpr int kStunType = 0x1FA;
constexpr int kAutodial = 0x200;
constexpr int kAutodialLength = 16;
constexpr int kAutodialCount = 8;
} // namespace dtmf

// The ID code: the digits from 0x120 up to the first byte that is no digit,
// at most ten.
QString ReadIdCode(const FrameData &image);
// The stun code: the bytes from 0x1F0 up to the first 0xFF, at most ten, each
// as the character of its code.
QString ReadStunCode(const FrameData &image);
// A code of ten bytes at `address`: its characters (one byte each; at most
// ten are written, a character without a byte is left out), then 0xFF up to
// the tenth byte.
void WriteCode(FrameData &image, int address, const QString &code);

// The text of autodial memory k (1-8): empty when its first byte is 0xFF,
// else its DTMF characters in order (spaces, and bytes that are no DTMF
// character, are left out).
QString ReadAutodial(const FrameData &image, int k);
// Memory k from a text: sixteen 0xFF when the text holds no DTMF character,
// else its DTMF characters (at most sixteen, lower-case letters as upper
// case) followed by spaces up to the sixteenth byte.
void WriteAutodial(FrameData &image, int k, const QString &text);
int AutodialAddress(int k);

} // namespace kova
