#pragma once
// The single-byte code page of the radio's texts (the embedded messages):
// one byte per character. It is Windows-1252, fixed here and never taken
// from the running system, so that a data file or a radio reads the same on
// every machine. (Windows-1252 is what the program stored on an English
// Windows; on a Chinese one it stored the same bytes for the ASCII part.)
//
// Codes 0x00-0x7F and 0xA0-0xFF are the characters U+0000-U+007F and
// U+00A0-U+00FF; 0x80-0x9F hold the euro sign, typographic quotes, dashes and
// a few letters. The five codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no
// character.
#include <QChar>
#include <cstdint>

namespace kova {

// The character of a code; the replacement character U+FFFD for the five
// codes without one.
QChar CodePageChar(uint8_t code);
// The code of a character, -1 when the code page has none (the replacement
// character has none).
int CodePageCode(QChar ch);

} // namespace kova
