/*
 * Turns the ID code, the stun code and the autodial memories into text and back. The readers stop
 * at an end mark or drop the bytes they cannot show. The writers first build a block of full
 * length, padding included, and store it in one go, so nothing of a longer earlier text stays
 * behind.
 */
#include "signalling/DtmfMemory.h"

#include "model/CodePage.h"
#include "model/FrameData.h"
#include "platform/CodeText.h"

namespace kova {

using namespace dtmf;

QString ReadIdCode(const FrameData &image)
{
    QString code;
    for (int i = 0; i < kCodeLength; ++i) {
        const uint8_t b = image.at(kIdCode + i);
        // The 0xFF filler is no digit either, so it needs no test of its own.
        if (b < '0' || b > '9')
            break;
        code.append(QLatin1Char(static_cast<char>(b)));
    }
    return code;
}

QString ReadStunCode(const FrameData &image)
{
    QString code;
    for (int i = 0; i < kCodeLength; ++i) {
        const uint8_t b = image.at(kStunCode + i);
        if (b == 0xFF)
            break;
        code.append(CodePageChar(b));
    }
    return code;
}

void WriteCode(FrameData &image, int address, const QString &code)
{
    QByteArray bytes;
    for (const QChar ch : code) {
        if (bytes.size() >= kCodeLength)
            break;
        // A character without a byte takes up no place, so a later one can still be among the ten.
        const int b = CodePageCode(ch);
        if (b >= 0)
            bytes.append(static_cast<char>(b));
    }
    bytes.append(QByteArray(kCodeLength - bytes.size(), '\xFF'));
    image.setRange(address, bytes);
}

int AutodialAddress(int k) { return kAutodial + kAutodialLength * (k - 1); }

QString ReadAutodial(const FrameData &image, int k)
{
    const int address = AutodialAddress(k);
    if (image.at(address) == 0xFF)
        return QString();
    const CodeCharset dtmfChars = CodeCharset::dtmf(kAutodialLength);
    QString text;
    for (int i = 0; i < kAutodialLength; ++i) {
        const uint8_t b = image.at(address + i);
        if (b != 'a' && b != 'b' && b != 'c' && b != 'd' && dtmfChars.accept(b))
            text.append(QLatin1Char(static_cast<char>(b)));
    }
    return text;
}

void WriteAutodial(FrameData &image, int k, const QString &text)
{
    // Memory 0 would start at 0x1F0, on top of the stun code.
    if (k < 1 || k > kAutodialCount)
        return;
    const QString code = CodeCharset::dtmf(kAutodialLength).codeOf(text);
    QByteArray bytes = code.isEmpty() ? QByteArray(kAutodialLength, '\xFF') : code.toLatin1();
    bytes.append(QByteArray(kAutodialLength - bytes.size(), ' '));
    image.setRange(AutodialAddress(k), bytes);
}

} // namespace kova
