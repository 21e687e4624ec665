/*
 * Decides which characters a code box takes. Typed keys go through CodeKeyFilter and whole texts
 * through codeOf, and both ask accept, so they agree on the set and on case folding.
 */
#include "platform/CodeText.h"

#include "platform/KeyCodes.h"

#include <QLineEdit>

namespace kova {

int CodeCharset::accept(int ascii) const
{
    if (ascii <= 0 || ascii > 0xFFFF)
        return 0;
    QChar ch(static_cast<char16_t>(ascii));
    if (foldCase)
        ch = ch.toUpper();
    // Staying below 0x80 keeps each accepted character to one byte.
    if (ch.unicode() >= 0x80 || !chars.contains(ch))
        return 0;
    return ch.unicode();
}

QString CodeCharset::codeOf(const QString &text) const
{
    QString code;
    for (const QChar ch : text) {
        if (code.size() >= limit)
            break;
        if (const int c = accept(ch.unicode()))
            code.append(QChar(static_cast<char16_t>(c)));
    }
    return code;
}

CodeCharset CodeCharset::digits(int limit) { return {QStringLiteral("0123456789"), limit, false}; }

CodeCharset CodeCharset::dtmf(int limit) { return {QStringLiteral("0123456789ABCD*#"), limit, true}; }

void CodeKeyFilter(const QLineEdit *box, const CodeCharset &set, int &ascii)
{
    // These pass before the limit is tested; otherwise a full box could not be erased.
    if (ascii == key::Back || ascii == key::Return)
        return;
    const int c = set.accept(ascii);
    // A selection lifts the limit because the typed character replaces at least one.
    if (c == 0 || (box->text().size() >= set.limit && !box->hasSelectedText()))
        ascii = 0;
    else
        ascii = c;
}

} // namespace kova
