/*
 * Codes and characters are converted both ways by one rule: numbers outside 0x80-0x9F map to
 * themselves, and the 32 codes between go through a table that is indexed for decoding and
 * searched for encoding.
 */
#include "model/CodePage.h"

#include <array>

namespace kova {

namespace {

constexpr char16_t kNone = 0xFFFD;

// Codes 0x80-0x9F; every other code is the character with the same number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, kNone,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kNone,  0x017D, kNone,  // 88-8F
    kNone,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNone,  0x017E, 0x0178, // 98-9F
};

} // namespace

QChar CodePageChar(uint8_t code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHighControls[code - 0x80]);
    return QChar(static_cast<char16_t>(code));
}

int CodePageCode(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The table holds this marker at its unassigned codes, so without this test the search would
    // return 0x81 for it.
    if (u == kNone)
        return -1;
    for (int i = 0; i < static_cast<int>(kHighControls.size()); ++i)
        if (kHighControls[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace kova
