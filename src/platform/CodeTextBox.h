#pragma once
// A code box whose code is stored as bytes in the image, one byte per
// character, at most N of them (a PTT ID code: N = 16 of "0"-"9", "A"-"D",
// "*", "#").
//
// Typing goes through the key filter of its character set (CodeText.h):
// characters of the set while the box holds fewer than N or part of its text
// is selected, and Backspace; Enter moves the focus on as Tab does. Paste goes
// through the same filter one character at a time, and nothing can be dropped
// onto the box, so the user can never give it more than N characters or one
// outside the set. A mouse click opens no context menu; the box selects its
// text on focus.
//
// Stored codes: show() takes the code's bytes as the image holds them; a
// byte 0x00-0x7F shows as the character of that code, any other byte
// (0x80-0xFF) is left out of the text. bytes() is what the box stores: the
// bytes it was shown with while its text is still the one shown, so a load
// writes back exactly what it read; once the text has changed, the codes of
// its characters 0x00-0x7F in order, at most N of them. Whatever the text
// holds, bytes() never gives more than N bytes.
#include "platform/CodeText.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QLineEdit;

namespace kova {

class FieldTable;

class CodeTextBox : public QObject {
    Q_OBJECT
public:
    CodeTextBox(FieldTable &fields, QLineEdit *box, const CodeCharset &set);

    QLineEdit *box() const { return box_; }
    int length() const { return set_.limit; }

    void show(const QByteArray &stored);
    QByteArray bytes() const;

private:
    QLineEdit *box_;
    CodeCharset set_;
    QByteArray shownBytes_;
    QString shownText_;
};

} // namespace kova
