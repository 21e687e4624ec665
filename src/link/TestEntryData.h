#pragma once
// Taking apart what the main window's link reads from the radio: the radio
// information block, the tuning block and the test-channel replies. Each
// takes the reply as the bytes that came, whatever their number.
#include <QByteArray>
#include <QString>

namespace kova {

// GetDJJInfo: byte i of the reply into Link().radioInfoData[i]; the elements
// past a short reply keep their values.
void GetDJJInfo(const QByteArray &reply);

// The serial number that the radio's information block gives: the characters
// of bytes 1-7, a blank, byte 13, a blank, bytes 17-24 ("ABCDEFG X 12345678").
QString RadioSerialNumberText();

// UnpackTuningBlock: every byte of the block that has a place goes to its
// radio address of the image (0x181-0x1AF) or to its test-point value.
void UnpackTuningBlock(const QByteArray &block);

// FormatTestChannel: the texts of test channel n (1-16) into
// Link().testFreqTable. A reply that begins with 0xFF, or whose frequency
// bytes are not decimal digits, gives "0" and "0" (an empty test channel).
// A number outside 1-16 changes nothing.
void FormatTestChannel(int n, const QByteArray &reply);

// CompareTestChannel: whether an 8-byte reply equals test channel n of the
// image: both empty (first byte 0xFF), or both programmed with the same eight
// bytes. False for a number outside 1-16.
bool CompareTestChannel(int n, const QByteArray &reply);

} // namespace kova
