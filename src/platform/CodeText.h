#pragma once
// Code boxes: a text box that holds a code of at most `limit` characters of
// one character set (digits for an ID code; the sixteen DTMF symbols for a
// stun code or an autodial memory).
//
// The key filter lets through the set's characters (lower-case letters of
// the set as their upper case when the set folds case) while the box holds
// fewer than `limit` characters or part of its text is selected, and
// Backspace; it drops every other key but Enter, which it leaves to the
// window (to move on, or to close an editor). Declared on a FieldTable with onKeyPress, the
// filter also judges pasted text, one character at a time.
//
// codeOf() reduces any text (one loaded from the image, or reaching the box
// some other way) to what the code can hold: the set's characters, folded,
// and no more than `limit` of them. A code written from codeOf() therefore
// never needs more than `limit` bytes and holds one byte per character.
#include <QString>

class QLineEdit;

namespace kova {

struct CodeCharset {
    QString chars;         // the characters a code takes, upper case
    int limit = 0;         // at most this many
    bool foldCase = false; // "a" is taken as "A"

    // The character a typed character stands for, 0 when the code takes none.
    int accept(int ascii) const;
    // The text reduced to the code.
    QString codeOf(const QString &text) const;

    static CodeCharset digits(int limit);
    // "0"-"9", "A"-"D", "*" and "#", lower-case letters folded.
    static CodeCharset dtmf(int limit);
};

// The key filter of a code box (see above).
void CodeKeyFilter(const QLineEdit *box, const CodeCharset &set, int &ascii);

} // namespace kova
