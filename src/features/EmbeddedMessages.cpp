/*
 * Converts the embedded messages between the image's bytes and text. ReadMessage yields both
 * forms; MessageBytes filters a text through MessageCharAllowed, so its result holds no end mark
 * when WriteMessage stores it.
 */
#include "features/EmbeddedMessages.h"

#include "model/CodePage.h"

namespace kova {

StoredMessage ReadMessage(const FrameData &image, int index)
{
    StoredMessage message;
    const int base = MessageAddress(index);
    for (int i = 0; i < kMessageLength; ++i) {
        const uint8_t code = image.at(base + i);
        if (code == kMessageEnd)
            break;
        message.bytes.append(static_cast<char>(code));
        message.text.append(CodePageChar(code));
    }
    return message;
}

bool MessageCharAllowed(QChar ch)
{
    const int code = CodePageCode(ch);
    return code >= 0 && code != kMessageEnd;
}

QByteArray MessageBytes(const QString &text)
{
    QByteArray bytes;
    for (const QChar ch : text) {
        // Counts stored bytes, so characters left out do not use up the 32.
        if (bytes.size() == kMessageLength)
            break;
        if (MessageCharAllowed(ch))
            bytes.append(static_cast<char>(CodePageCode(ch)));
    }
    return bytes;
}

void WriteMessage(FrameData &image, int index, const QByteArray &bytes)
{
    const int base = MessageAddress(index);
    // Five bytes for index 1 fill 0x320 to 0x324; 0x325 to 0x33F become 0xFF.
    for (int i = 0; i < kMessageLength; ++i)
        image.set(base + i, i < bytes.size() ? static_cast<uint8_t>(bytes.at(i)) : kMessageEnd);
}

} // namespace kova
