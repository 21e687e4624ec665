// The fixed single-byte code page of the radio's texts.
#include "model/CodePage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

using namespace kova;

TEST(CodePage, EveryDefinedCodeRoundTripsAndTheFiveGapsHaveNoCharacter)
{
    // The other 251 codes must survive the trip to a character and back.
    const int gaps[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int code = 0; code <= 0xFF; ++code) {
        const QChar ch = CodePageChar(static_cast<uint8_t>(code));
        if (std::find(std::begin(gaps), std::end(gaps), code) != std::end(gaps)) {
            EXPECT_EQ(ch.unicode(), 0xFFFD) << code;
            continue;
        }
        EXPECT_EQ(CodePageCode(ch), code) << code;
    }
    // The character that stands for a gap must not encode, or text read from a gap would be
    // written back as some other byte.
    EXPECT_EQ(CodePageCode(QChar(0xFFFD)), -1);
}

TEST(CodePage, TheWindowsLatinCharactersAndNothingElse)
{
    // Codes 0x80-0x9F follow Windows-1252, so the euro sign U+20AC is 0x80 while U+0080 has no
    // code. Elsewhere code and character number agree, as for U+00E9 and 0xE9.
    const std::pair<char16_t, int> known[] = {
        {u'A', 0x41},
        {u'\0', 0x00},
        {0x001F, 0x1F},
        {0x007F, 0x7F},
        {0x20AC, 0x80},
        {0x201A, 0x82},
        {0x2122, 0x99},
        {0x0178, 0x9F},
        {0x00A0, 0xA0},
        {0x00E9, 0xE9},
        {0x00FF, 0xFF},
        // C1 controls, Chinese, Cyrillic, a surrogate half: no code.
        {0x0080, -1},
        {0x0081, -1},
        {0x009F, -1},
        {0x4E2D, -1},
        {0x0416, -1},
        {0xD83D, -1},
    };
    for (const auto &[ch, code] : known)
        EXPECT_EQ(CodePageCode(QChar(ch)), code) << int(ch);
}
