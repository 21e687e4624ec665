#pragma once
// Key codes as the windows' key handlers see them: the virtual-key codes of
// the original program (Up arrow 38, Enter 13, digits 48-57, keypad digits
// 96-105, letters 65-90, ...) and the Shift argument (1 Shift, 2 Ctrl, 4 Alt).
// KeyAscii is the character code of a typed key (Backspace 8, Enter 13,
// Esc 27, Ctrl+letter 1-26), 0 when the key types no character.
#include <Qt>

class QKeyEvent;

namespace kova {

namespace key {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18; // Alt
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int D0 = 48;      // "0"; D0 + n for digit n
constexpr int A = 65;       // "A"; A + n for the letters
constexpr int Numpad0 = 96; // keypad "0"; Numpad0 + n
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Separator = 108;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
constexpr int F1 = 112;
} // namespace key

namespace shift {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
} // namespace shift

// The key code of a key event (0 for keys without one).
int KeyCodeOf(const QKeyEvent *event);
// The Shift argument of a key event.
int ShiftOf(Qt::KeyboardModifiers modifiers);
// The character code a key press types, 0 when it types none. Tab types none
// (it moves the focus before any handler sees it).
int KeyAsciiOf(const QKeyEvent *event);
// "0"-"9".
bool IsDigitAscii(int ascii);

} // namespace kova
