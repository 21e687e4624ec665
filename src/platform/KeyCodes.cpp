/*
 * Translates Qt key events into the values the key handlers work with: KeyCodeOf tells which key
 * was pressed, KeyAsciiOf which character it types, and ShiftOf which modifiers were held.
 * KeyCodeOf computes digits, letters and function keys from their offsets, then searches the
 * tables from the special cases to the general one. That order matters, because the same Qt key
 * can stand in more than one table with different codes.
 */
#include "platform/KeyCodes.h"

#include <QKeyEvent>

namespace kova {

namespace {

struct KeyMap {
    int qtKey;
    int code;
};

// Keys whose code does not follow from their character.
constexpr KeyMap kSpecial[] = {
    {Qt::Key_Backspace, key::Back},
    {Qt::Key_Tab, key::Tab},
    {Qt::Key_Backtab, key::Tab},
    {Qt::Key_Return, key::Return},
    {Qt::Key_Enter, key::Return},
    {Qt::Key_Shift, key::Shift},
    {Qt::Key_Control, key::Control},
    {Qt::Key_Alt, key::Menu},
    {Qt::Key_Escape, key::Escape},
    {Qt::Key_Space, key::Space},
    {Qt::Key_PageUp, key::PageUp},
    {Qt::Key_PageDown, key::PageDown},
    {Qt::Key_End, key::End},
    {Qt::Key_Home, key::Home},
    {Qt::Key_Left, key::Left},
    {Qt::Key_Up, key::Up},
    {Qt::Key_Right, key::Right},
    {Qt::Key_Down, key::Down},
    {Qt::Key_Insert, key::Insert},
    {Qt::Key_Delete, key::Delete},
    {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},
    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},
    {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189},
    {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},
    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},
    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192},
    {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},
    {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},
    {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221},
    {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// The digit keys of a US keyboard with Shift held report their symbol; the
// handlers see the digit key (Shift+3 is key code 51 with Shift).
constexpr KeyMap kShiftedDigits[] = {
    {Qt::Key_ParenRight, 0}, {Qt::Key_Exclam, 1},    {Qt::Key_At, 2},          {Qt::Key_NumberSign, 3},
    {Qt::Key_Dollar, 4},     {Qt::Key_Percent, 5},   {Qt::Key_AsciiCircum, 6}, {Qt::Key_Ampersand, 7},
    {Qt::Key_Asterisk, 8},   {Qt::Key_ParenLeft, 9},
};

// Keys whose code differs on the keypad: plus is 107 here but 187 in kSpecial, so this table has
// to be searched first.
constexpr KeyMap kKeypad[] = {
    {Qt::Key_Asterisk, key::Multiply}, {Qt::Key_Plus, key::Add},      {Qt::Key_Minus, key::Subtract},
    {Qt::Key_Period, key::Decimal},    {Qt::Key_Comma, key::Decimal}, {Qt::Key_Slash, key::Divide},
    {Qt::Key_Enter, key::Return},      {Qt::Key_Return, key::Return},
};

} // namespace

int KeyCodeOf(const QKeyEvent *event)
{
    const int k = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // With the keypad modifier 5 becomes 96 + 5 = 101, without it 48 + 5 = 53.
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (keypad ? key::Numpad0 : key::D0) + (k - Qt::Key_0);
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return key::A + (k - Qt::Key_A);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return key::F1 + (k - Qt::Key_F1);
    // A keypad key missing from kKeypad, such as an arrow with Num Lock off, falls through to
    // kSpecial and gets the same code as its twin.
    if (keypad)
        for (const KeyMap &m : kKeypad)
            if (m.qtKey == k)
                return m.code;
    // The keypad's asterisk has already returned, so one seen here with Shift is the 8 key: 48 + 8
    // = 56. Without Shift these symbols match nothing in kSpecial and end as 0.
    if (event->modifiers() & Qt::ShiftModifier)
        for (const KeyMap &m : kShiftedDigits)
            if (m.qtKey == k)
                return key::D0 + m.code;
    for (const KeyMap &m : kSpecial)
        if (m.qtKey == k)
            return m.code;
    return 0;
}

int ShiftOf(Qt::KeyboardModifiers modifiers)
{
    // The bits add up, so Shift with Ctrl gives 3; other modifiers, the keypad flag among them,
    // are ignored.
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= shift::Shift;
    if (modifiers & Qt::ControlModifier)
        s |= shift::Ctrl;
    if (modifiers & Qt::AltModifier)
        s |= shift::Alt;
    return s;
}

int KeyAsciiOf(const QKeyEvent *event)
{
    const int k = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab)
        return 0;
    // Tested before Ctrl, so Ctrl+Alt+A gives 0 and not 1.
    if (mods & Qt::AltModifier)
        return 0;
    // Ctrl+C gives 1 + 2 = 3; Ctrl with a key that is not a letter, Enter included, gives 0.
    if (mods & Qt::ControlModifier) {
        // Ctrl+letter types the control character of the letter, whatever
        // text the platform put into the event.
        if (k >= Qt::Key_A && k <= Qt::Key_Z)
            return 1 + (k - Qt::Key_A);
        return 0;
    }
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Return;
    case Qt::Key_Backspace: return key::Back;
    case Qt::Key_Escape: return key::Escape;
    default: break;
    }
    const QString text = event->text();
    // Arrows and bare modifiers carry no text, and a character outside the 16-bit range arrives as
    // two units; both count as typing nothing.
    if (text.size() != 1)
        return 0;
    const ushort c = text.at(0).unicode();
    return c == 0x7F ? 0 : c; // Delete types nothing
}

bool IsDigitAscii(int ascii) { return ascii >= '0' && ascii <= '9'; }

} // namespace kova
