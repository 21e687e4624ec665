/*
 * Converts between a code's fixed 16-byte slot in the image and its compact characters, and
 * derives the write-check flags from the stored slots. DerivePttChecks reads both codes through
 * CompactPttCode, so a slot holding nothing but 0xFF counts as empty.
 */
#include "model/PttCode.h"

#include "model/ModelState.h"

#include <algorithm>

namespace kova {

namespace {
constexpr char kUnused = '\xFF';
}

QByteArray CompactPttCode(const FrameData &image, int k)
{
    QByteArray code = image.range(PttCodeAddress(k), kPttCodeLength);
    // Fill bytes are dropped wherever they stand, not just at the end: 31 FF 32 gives 31 32.
    code.removeIf([](char c) { return c == kUnused; });
    return code;
}

void WritePttCode(FrameData &image, int k, const QByteArray &code)
{
    QByteArray bytes = code.left(kPttCodeLength);
    // The cut above keeps this count between 16 and 0, and the fill wipes the tail of a longer
    // earlier code.
    bytes.append(QByteArray(kPttCodeLength - bytes.size(), kUnused));
    image.setRange(PttCodeAddress(k), bytes);
}

uint8_t MissingPttCodes(uint8_t mode, bool beginEmpty, bool endEmpty)
{
    uint8_t missing = 0;
    if (beginEmpty && (mode == 0 || mode == 2))
        missing |= 1;
    // Mode 2 meets both tests, so two empty codes give 1 | 2 = 3.
    if (endEmpty && (mode == 1 || mode == 2))
        missing |= 2;
    return missing;
}

void DerivePttChecks()
{
    const FrameData &image = Image();
    const bool beginEmpty = CompactPttCode(image, 0).isEmpty();
    const bool endEmpty = CompactPttCode(image, 1).isEmpty();
    WriteChecks &checks = Checks();
    checks.pttCodeMissing = MissingPttCodes(image.at(kPttModeAddress), beginEmpty, endEmpty);
    const uint8_t type = image.at(addr::PttIdType);
    if (type == kPttTypeDtmf || beginEmpty || endEmpty)
        checks.pttCodeCheck = true;
    else if (type == kPttTypeFleetSig)
        checks.pttCodeCheck = false;
}

} // namespace kova
