/*
 * Decodes and encodes two-byte values and the entries of the fleet list. ReadFleetEntry turns an
 * entry into two cell texts; CommitFleetCell takes one edited cell with its neighbour's text,
 * writes the bytes and returns both texts for the caller to show. The offsets keep code 0 free for
 * "All", since the lowest fleet and the lowest ID both have code 1.
 */
#include "signalling/FleetSigArea.h"

#include "model/Numbers.h"

#include <algorithm>

namespace kova {

using namespace fleetsig;

int ReadWord(const FrameData &image, int address) { return image.at(address + 1) * 256 + image.at(address); }

void WriteWord(FrameData &image, int address, int value)
{
    image.set(address, static_cast<uint8_t>(value % 256));
    image.set(address + 1, static_cast<uint8_t>(value / 256));
}

// Entry 4 ends at 0x1CB and entry 5 starts at 0x1D0, so the four bytes between belong to no entry.
int FleetListAddress(int entry) { return entry <= 4 ? 0x1C0 + 3 * (entry - 1) : 0x1D0 + 3 * (entry - 5); }

FleetEntryTexts ReadFleetEntry(const FrameData &image, int entry, const QString &allText)
{
    const int b = FleetListAddress(entry);
    FleetEntryTexts t;
    const int fleet = image.at(b);
    if (fleet == 0)
        t.fleet = allText;
    else if (fleet != 0xFF)
        t.fleet = QString::number(fleet + FleetOffset);
    // Both bytes must be 0xFF to mean empty; a low byte of 0xFF under a high byte of 0 is code
    // 255, ID 1254.
    const int low = image.at(b + 1);
    const int high = image.at(b + 2);
    if (low == 0 && high == 0)
        t.id = allText;
    else if (low != 0xFF || high != 0xFF)
        t.id = QString::number(ReadWord(image, b + 1) + IdOffset); // never negative
    return t;
}

FleetCellCommit CommitFleetCell(FrameData &image, int entry, int col, const QString &text, const QString &otherText,
                                const QString &allText)
{
    const int b = FleetListAddress(entry);
    if (text.isEmpty()) {
        image.setRange(b, QByteArray(3, '\xFF'));
        return {};
    }
    const bool fleet = col == 1;
    const int64_t v = RoundHalfEven(LeadingNumber(text));
    FleetCellCommit r{allText, otherText};
    int code = 0;
    if (v != 0) {
        const int value = static_cast<int>(fleet ? std::clamp<int64_t>(v, FleetLowest, FleetHighest)
                                                 : std::clamp<int64_t>(v, IdLowest, IdHighest));
        code = value - (fleet ? FleetOffset : IdOffset);
        r.cell = QString::number(value);
    }
    if (fleet)
        image.set(b, static_cast<uint8_t>(code));
    else
        WriteWord(image, b + 1, code);
    // Left at 0xFF, the other side would read back as empty beside a filled one.
    if (otherText.isEmpty()) {
        r.other = allText;
        if (fleet)
            WriteWord(image, b + 1, 0);
        else
            image.set(b, 0);
    }
    return r;
}

} // namespace kova
