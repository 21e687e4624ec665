/*
 * Finds captions that are wider than the space their control has for them. CutCaptions goes
 * through a widget and its descendants, asks captionsOf for pairs of text and room, and measures
 * each text in the widget's own font. The room comes from the current style and geometry, so the
 * window must be shown and laid out first. Hidden widgets are skipped, so each page of a tabbed
 * window has to be brought to the front and checked in turn.
 */
#include "CaptionRoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace kova::test {

namespace {

// The text as drawn: "&&" shows one ampersand, a single one marks the
// mnemonic and is not drawn.
QString shownText(const QString &text, bool mnemonic)
{
    // Without a mnemonic, as in a label that has no buddy, ampersands are drawn as they stand and
    // count towards the width.
    if (!mnemonic)
        return text;
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips one ampersand and takes the next character unseen, so "&Close" gives "Close" and
        // "A && B" gives "A & B". An ampersand at the very end has nothing to mark and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The widest line of the text.
int textWidth(const QWidget *w, const QString &text)
{
    const QFontMetrics fm(w->font());
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// A text as drawn and the width in pixels left for it.
struct Caption {
    QString text;
    int room;
};

// Filled in by hand because the buttons' own initStyleOption is protected and cannot be called
// from here.
QStyleOptionButton buttonOption(const QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    return opt;
}

QStyleOptionComboBox comboOption(const QComboBox *list)
{
    QStyleOptionComboBox opt;
    opt.initFrom(list);
    opt.editable = list->isEditable();
    opt.frame = list->hasFrame();
    opt.subControls = QStyle::SC_All;
    return opt;
}

// The captions of one control with the room each has; none for other widgets.
std::vector<Caption> captionsOf(const QWidget *w)
{
    const QStyle *style = w->style();
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        // Wrapped text can use further lines and rich text contains markup, so a plain line width
        // would be wrong for both.
        if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text()))
            return {};
        // A negative indent means that QLabel works it out itself: half the width of an "x" if the
        // label has a frame, otherwise nothing.
        int indent = label->indent();
        if (indent < 0)
            indent = label->frameWidth() > 0 ? QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        const int room = label->contentsRect().width() - 2 * label->margin() - indent;
        return {{shownText(label->text(), label->buddy() != nullptr), room}};
    }
    if (const auto *box = qobject_cast<const QCheckBox *>(w)) {
        const QStyleOptionButton opt = buttonOption(box);
        return {{shownText(box->text(), true), style->subElementRect(QStyle::SE_CheckBoxContents, &opt, w).width()}};
    }
    if (const auto *option = qobject_cast<const QRadioButton *>(w)) {
        const QStyleOptionButton opt = buttonOption(option);
        return {
            {shownText(option->text(), true), style->subElementRect(QStyle::SE_RadioButtonContents, &opt, w).width()}};
    }
    if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        const QStyleOptionButton opt = buttonOption(button);
        QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &opt, w);
        // The icon shares the contents rectangle with the text, so its width and a gap of 4 pixels
        // are taken off.
        if (!button->icon().isNull())
            contents.setWidth(contents.width() - button->iconSize().width() - 4);
        return {{shownText(button->text(), true), contents.width()}};
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(w)) {
        if (group->title().isEmpty())
            return {};
        QStyleOptionGroupBox opt;
        opt.initFrom(group);
        opt.text = group->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        // The title starts where the style puts it and keeps the same margin
        // from the right edge of the box.
        const QRect title = style->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, w);
        const QString text = shownText(group->title(), true);
        // Taken off the room so that the bare text can be compared with it. In a box 200 wide, a
        // title rectangle 64 wide at x = 9 around a text of 60 has 4 to spare, which leaves 200 -
        // 18 - 4 = 178.
        const int spare = title.width() - textWidth(w, text); // what the style adds to the text
        return {{text, group->width() - 2 * std::max(0, title.left()) - spare}};
    }
    if (const auto *list = qobject_cast<const QComboBox *>(w)) {
        const QStyleOptionComboBox opt = comboOption(list);
        int room = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, w).width() - 2;
        // An editable list draws its text in the line edit, whose own rectangle and margins then
        // decide the room.
        if (const QLineEdit *edit = list->lineEdit()) {
            const QMargins m = edit->textMargins();
            room = edit->contentsRect().width() - m.left() - m.right() - 4;
        }
        std::vector<Caption> items;
        for (int i = 0; i < list->count(); ++i)
            items.push_back({list->itemText(i), room});
        // Typed text that matches no entry is on screen too, so it is measured along with the
        // entries.
        if (list->isEditable() && list->findText(list->currentText()) < 0)
            items.push_back({list->currentText(), room});
        return items;
    }
    return {};
}

} // namespace

QStringList CutCaptions(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // findChildren leaves out the widget it is called on, so the root is added by hand.
    widgets.prepend(root);
    QStringList cut;
    for (QWidget *w : widgets) {
        if (!w->isVisible())
            continue;
        for (const Caption &c : captionsOf(w)) {
            const int needed = textWidth(w, c.text);
            // A text exactly as wide as its room still fits. An empty result means that no
            // measured caption is cut.
            if (needed > c.room)
                cut << QStringLiteral("%1 %2 \"%3\" needs %4 px, has %5, in %6 %7 pt")
                           .arg(QLatin1String(w->metaObject()->className()), w->objectName(), c.text)
                           .arg(needed)
                           .arg(c.room)
                           .arg(QFontInfo(w->font()).family())
                           .arg(QFontInfo(w->font()).pointSizeF());
        }
    }
    return cut;
}

} // namespace kova::test
