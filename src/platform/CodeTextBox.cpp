/*
 * Ties a line edit to a code stored as bytes. show() remembers the bytes and the text made from
 * them, and bytes() compares the box with that text to choose between the remembered bytes and
 * newly built ones.
 */
#include "platform/CodeTextBox.h"

#include "platform/FieldTable.h"

#include <QLineEdit>

namespace kova {

namespace {
constexpr int kLastSingleByte = 0x7F;
}

CodeTextBox::CodeTextBox(FieldTable &fields, QLineEdit *box, const CodeCharset &set)
    : QObject(box), box_(box), set_(set)
{
    fields.add(box_).selectAllOnFocus().enterMovesFocus().noContextMenu().onKeyPress(
        [this](int &ascii) { CodeKeyFilter(box_, set_, ascii); });
}

void CodeTextBox::show(const QByteArray &stored)
{
    QString text;
    for (const char c : stored)
        if (static_cast<uint8_t>(c) <= kLastSingleByte)
            text += QChar(static_cast<char16_t>(static_cast<uint8_t>(c)));
    shownBytes_ = stored.left(set_.limit);
    shownText_ = text;
    box_->setText(text);
}

QByteArray CodeTextBox::bytes() const
{
    const QString text = box_->text();
    // Rebuilding from the text would lose bytes that have no character: 31 80 32 shows as "12",
    // yet comes back as all three bytes while the text is unchanged.
    if (text == shownText_)
        return shownBytes_;
    QByteArray code;
    for (const QChar ch : text) {
        if (code.size() >= set_.limit)
            break;
        if (ch.unicode() <= kLastSingleByte)
            code.append(static_cast<char>(ch.unicode()));
    }
    return code;
}

} // namespace kova
