#pragma once
// The codings of a channel record: FreqBcd frequencies, ToneWord tones, the
// flag bytes, and the texts shown for them.
#include "model/ModelState.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace kova {

// ---- FreqBcd: 8 packed BCD digits in 10 Hz units, least significant pair first.

// 4 bytes for a frequency in 10 Hz units, 0..99999999.
QByteArray EncodeFreqBcd(int64_t units10Hz);

struct FreqValue {
    enum Kind { Empty, Valid, Invalid };
    Kind kind = Empty;
    int64_t units10Hz = 0; // Valid only
};

// The plain value of four FreqBcd bytes in 10 Hz units, whatever they mark;
// nothing when a nibble is above 9.
std::optional<int64_t> FreqBcdUnits(const QByteArray &four);

// Reads a FreqBcd: byte 3 (the most significant pair; `emptyByte`) 0x00 or
// 0xFF marks an empty frequency; a nibble above 9 anywhere else is Invalid.
FreqValue DecodeFreqBcd(const QByteArray &four);

// "146.52000" for a valid frequency; "000.00000" for none.
QString FreqText(int64_t units10Hz);

// The text an invalid FreqBcd is shown with. It has no leading number, so the
// encoder never turns it into a frequency: its bytes stay until the user
// types a frequency.
QString InvalidFreqText();

// Frequency text to FreqBcd: "" gives FF FF FF FF; a text whose leading number
// lies in 0..999.99999 MHz is rounded to 10 Hz. Anything else is refused.
std::optional<QByteArray> EncodeFreqText(const QString &text);

// ---- ToneWord: 16 bits, low byte first.

// The text of a tone word: the None text, "67.0" (QT) or "D023N" (DQT).
QString ToneText(uint8_t low, uint8_t high);

// The word of a tone text in the current language. Refused: a DQT text with
// a digit 8 or 9, a QT value that is negative or 819.2 Hz or more.
std::optional<QByteArray> EncodeToneText(const QString &text);

// ---- Whole records.

// Whether a receive-frequency text (a grid cell, a decoded record) belongs to
// a programmed channel: every text but "" and a zero frequency, an unreadable
// frequency ("???.?????") included. Every count of programmed or free
// channels goes by this one rule.
bool RxTextProgrammed(const QString &rxText);

// Texts of one channel record. scanned: the channel's scan-add bit;
// pttIdType: the byte at 0x133. CurVox is taken from bit 7 of the mode byte.
struct DecodedChannel {
    ChannelStrings strings;
    FreqValue rx;
    FreqValue tx;
    bool empty() const { return !RxTextProgrammed(strings.rxFreq); }
};
DecodedChannel DecodeChannelRecord(const QByteArray &record16, bool scanned, uint8_t pttIdType);

// The texts of channel n (1-16) as the image holds it now.
DecodedChannel DecodeImageChannel(int n);

bool ChannelScanBit(int n);

// Encodes the current-channel strings (Model().cur) into record n and its
// scan-add bit, and shows them in row n of the channel grid. Given `before`,
// the texts record n decoded to, only the fields whose texts differ from it
// are encoded: the others keep their bytes exactly, even bytes that decode to
// a text the encoder would write another way. Fields whose texts the record
// cannot hold keep the record's own bytes; the result is false when that
// happened or n is no channel of the radio.
bool SaveCurChData(int n, const ChannelStrings *before = nullptr);

// Decodes record n afresh, lets `overlay` set the fields of the committing
// editor, and encodes the fields it changed: no field of another channel is
// ever carried into record n, and no field the user left alone is rewritten.
// Leaves Model().cur holding channel n's texts.
template <typename Overlay>
bool CommitChannel(int n, Overlay overlay)
{
    const ChannelStrings before = DecodeImageChannel(n).strings;
    ChannelStrings strings = before;
    overlay(strings);
    Model().cur = strings;
    return SaveCurChData(n, &before);
}

} // namespace kova
