#include "platform/CodeTextBox.h"

#include "platform/FieldTable.h"
#include "platform/KeyCodes.h"

#include <QLineEdit>

namespace kova {

namespace {
constexpr int kLastSingleByte = 0x7F;
}

CodeTextBox::CodeTextBox(FieldTable &fields, QLineEdit *box, int length, const QString &characters)
    : QObject(box), box_(box), length_(length), characters_(characters)
{
    fields.add(box_).selectAllOnFocus().enterMovesFocus().noContextMenu()
        .onKeyPress([this](int &ascii) { filterKey(ascii); });
}

void CodeTextBox::filterKey(int &ascii) const
{
    if (ascii == key::Back || ascii == key::Return)
        return;
    QChar ch(static_cast<char16_t>(ascii));
    if (!characters_.contains(ch) && characters_.contains(ch.toUpper()))
        ch = ch.toUpper();
    if (!characters_.contains(ch) || (box_->text().size() >= length_ && !box_->hasSelectedText())) {
        ascii = 0;
        return;
    }
    ascii = ch.unicode();
}

void CodeTextBox::show(const QByteArray &stored)
{
    QString text;
    for (const char c : stored)
        if (static_cast<uint8_t>(c) <= kLastSingleByte)
            text += QChar(static_cast<char16_t>(static_cast<uint8_t>(c)));
    shownBytes_ = stored.left(length_);
    shownText_ = text;
    box_->setText(text);
}

QByteArray CodeTextBox::bytes() const
{
    const QString text = box_->text();
    if (text == shownText_)
        return shownBytes_;
    QByteArray code;
    for (const QChar ch : text) {
        if (code.size() >= length_)
            break;
        if (ch.unicode() <= kLastSingleByte)
            code.append(static_cast<char>(ch.unicode()));
    }
    return code;
}

} // namespace kova
