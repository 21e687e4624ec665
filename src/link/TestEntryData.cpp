/*
 * Takes replies already received from the radio and stores, formats or compares them; nothing here
 * sends or waits. Radio information and tuning bytes go into the shared link state, some tuning
 * bytes into the image instead. The serial number text is built from the stored information, so
 * that must be filled first.
 */
#include "link/TestEntryData.h"

#include "link/LinkState.h"
#include "link/RadioFrames.h"
#include "link/TuningBlockMap.h"
#include "model/ChannelCodec.h"
#include "model/ModelState.h"

namespace kova {

namespace {

constexpr uint8_t kEmptyMark = 0xFF;

bool IsTestChannel(int n) { return n >= 1 && n <= int(Link().testFreqTable.size()); }

} // namespace

void GetDJJInfo(const QByteArray &reply)
{
    // A short reply overwrites only its own length; later bytes keep their earlier values.
    auto &data = Link().radioInfoData;
    for (int i = 0; i < reply.size() && i < int(data.size()); ++i)
        data[i] = uint8_t(reply[i]);
}

QString RadioSerialNumberText()
{
    const auto &data = Link().radioInfoData;
    auto chars = [&data](int first, int last) {
        QString text;
        for (int i = first; i <= last; ++i)
            text += QChar(data[i]); // each byte the one character of its code
        return text;
    };
    // Both ends count: 7, 1 and 8 characters, 18 with the two spaces.
    return chars(1, 7) + QLatin1Char(' ') + chars(13, 13) + QLatin1Char(' ') + chars(17, 24);
}

void UnpackTuningBlock(const QByteArray &block)
{
    // Bytes of any other kind are skipped.
    for (int i = 0; i < block.size() && i < int(TuningBlockMap.size()); ++i) {
        const TuningByte &b = TuningBlockMap[i];
        if (b.kind == TuningByte::Address)
            Image().set(b.value, uint8_t(block[i]));
        else if (b.kind == TuningByte::Point)
            Link().testPointValues[b.value] = uint8_t(block[i]);
    }
}

void FormatTestChannel(int n, const QByteArray &reply)
{
    if (!IsTestChannel(n))
        return;
    TestFreqEntry &entry = Link().testFreqTable[n - 1];
    // Padding makes an empty reply eight 0xFF bytes, which reads as an empty channel below.
    const QByteArray bytes = reply.leftJustified(frames::TestChannelReplyLength, char(kEmptyMark), true);
    const std::optional<int64_t> rx = FreqBcdUnits(bytes.mid(0, 4));
    const std::optional<int64_t> tx = FreqBcdUnits(bytes.mid(4, 4));
    // One undecodable frequency zeroes both.
    if (uint8_t(bytes[0]) == kEmptyMark || !rx || !tx) {
        entry.rxMHz = QStringLiteral("0");
        entry.txMHz = QStringLiteral("0");
        return;
    }
    entry.rxMHz = FreqText(*rx);
    entry.txMHz = FreqText(*tx);
}

bool CompareTestChannel(int n, const QByteArray &reply)
{
    if (!IsTestChannel(n))
        return false; // no test channel of the image: no match
    const QByteArray mine = Image().range(TestChannelAddress(n), frames::TestChannelReplyLength);
    // A reply without bytes is not an empty channel and matches nothing.
    const bool replyEmpty = !reply.isEmpty() && uint8_t(reply[0]) == kEmptyMark;
    const bool mineEmpty = uint8_t(mine[0]) == kEmptyMark;
    // Two empty channels match whatever their remaining bytes hold.
    if (replyEmpty || mineEmpty)
        return replyEmpty && mineEmpty;
    return reply == mine;
}

} // namespace kova
