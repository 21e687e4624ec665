#pragma once
// A text box that edits a code of at most N single-byte characters from a
// fixed set (a PTT ID code: "0"-"9", "A"-"D", "*", "#").
//
// Typing: a character of the set passes (a lower-case letter whose capital is
// in the set types the capital) while the box holds fewer than N characters
// or part of its text is selected; Backspace passes; Enter moves the focus on
// as Tab does; every other key is dropped. Paste goes through the same filter
// one character at a time, and nothing can be dropped onto the box, so the
// user can never give it more than N characters or one outside the set. A
// mouse click opens no context menu; the box selects its text on focus.
//
// Stored codes: show() takes the code's bytes as the image holds them; a
// byte 0x00-0x7F shows as the character of that code, any other byte
// (0x80-0xFF) is left out of the text. bytes() is what the box stores: the
// bytes it was shown with while its text is still the one shown, so a load
// writes back exactly what it read; once the text has changed, the codes of
// its characters 0x00-0x7F in order, at most N of them. Whatever the text
// holds, bytes() never gives more than N bytes.
#include <QByteArray>
#include <QObject>
#include <QString>

class QLineEdit;

namespace kova {

class FieldTable;

class CodeTextBox : public QObject {
    Q_OBJECT
public:
    CodeTextBox(FieldTable &fields, QLineEdit *box, int length, const QString &characters);

    QLineEdit *box() const { return box_; }
    int length() const { return length_; }

    void show(const QByteArray &stored);
    QByteArray bytes() const;

    // The key filter: `ascii` becomes 0 when the key is dropped, or the
    // character it types instead.
    void filterKey(int &ascii) const;

private:
    QLineEdit *box_;
    int length_;
    QString characters_;
    QByteArray shownBytes_;
    QString shownText_;
};

} // namespace kova
