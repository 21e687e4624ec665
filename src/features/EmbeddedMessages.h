#pragma once
// The radio's two embedded messages: 32 bytes each at 0x300 (message 1) and
// 0x320 (message 2), one character a byte in the code page of
// model/CodePage.h. A message ends at its first 0xFF byte or after 32 bytes;
// every byte after its last character is 0xFF.
//
// A write never touches a byte outside the message's own 32 and always ends
// with 0xFF up to the 32nd byte, so no tail of an older, longer message is
// left behind.
#include "model/FrameData.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace kova {

constexpr int kMessageCount = 2;
constexpr int kMessageLength = 32;
constexpr uint8_t kMessageEnd = 0xFF;

// The first byte of message index 0 or 1.
constexpr int MessageAddress(int index) { return 0x300 + kMessageLength * index; }

// A message as the image holds it: its bytes before the end mark, and the
// text they show (a code without a character shows U+FFFD).
struct StoredMessage {
    QByteArray bytes;
    QString text;
};
StoredMessage ReadMessage(const FrameData &image, int index);

// Whether a character can be part of a message: it has a code, and the code
// is not the end mark.
bool MessageCharAllowed(QChar ch);

// The bytes of a text: the code of each character that can be stored, in
// order; the others are left out. At most 32 bytes.
QByteArray MessageBytes(const QString &text);

// Writes a message: the first 32 of `bytes` (which hold no end mark), then
// 0xFF to the end of its 32 bytes.
void WriteMessage(FrameData &image, int index, const QByteArray &bytes);

} // namespace kova
