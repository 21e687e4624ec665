/*
 * Small helpers that give Qt controls one common behaviour for list contents, grey check boxes,
 * tab stops, colours and button rows. The functions that change a list's items block its signals
 * while they work, so handlers run for a choice and not for a refill.
 */
#include "platform/Controls.h"

#include "platform/EventRouter.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kova {

QLineEdit *LineEditOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit;
    if (auto *list = qobject_cast<QComboBox *>(control))
        return list->lineEdit();
    return nullptr;
}

void SelectAllText(QWidget *box)
{
    if (QLineEdit *edit = LineEditOf(box))
        edit->setSelection(0, static_cast<int>(edit->text().size()));
}

void FillList(QComboBox *list, const QStringList &items)
{
    // Clearing a list and adding its first item both change the current index, which would
    // otherwise be signalled as a choice.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
    // Qt chooses the first item added to an empty list; this takes that choice back.
    list->setCurrentIndex(-1);
}

void AddListItem(QComboBox *list, const QString &item)
{
    const QSignalBlocker block(list);
    const int chosen = list->currentIndex();
    // Typed text belongs to no item, and setting the index to -1 below clears the edit field, so
    // the text is kept here and put back.
    const QString edited = list->isEditable() ? list->currentText() : QString();
    list->addItem(item);
    list->setCurrentIndex(chosen);
    if (chosen < 0 && list->isEditable())
        list->setEditText(edited);
}

void RemoveListItem(QComboBox *list, int index)
{
    const QSignalBlocker block(list);
    const int chosen = list->currentIndex();
    list->removeItem(index);
    // Qt moves the choice to a neighbour when the chosen item goes, so it is cleared here.
    // Otherwise Qt keeps the same item chosen by itself: with item 3 chosen, removing item 1
    // leaves it chosen at index 2, so the old index must not be restored.
    if (chosen == index)
        list->setCurrentIndex(-1);
}

void ClearList(QComboBox *list)
{
    const QSignalBlocker block(list);
    list->clear();
    list->setCurrentIndex(-1);
}

int SetListText(QComboBox *list, const QString &text)
{
    const int index = list->findText(text, Qt::MatchExactly);
    // A list without an edit field ends with nothing chosen when the text is not found, since
    // index is then -1.
    if (index >= 0 || !list->isEditable()) {
        list->setCurrentIndex(index);
        return index;
    }
    // The index goes first because changing it clears the edit field, which would wipe a text set
    // before it.
    list->setCurrentIndex(-1);
    list->setEditText(text);
    return -1;
}

void SetCheckValue(QCheckBox *box, int value)
{
    // The connection is made after the grey state is set, so its single shot is not spent on that
    // change and waits for the next one.
    if (value == 2) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
        // The first click leaves the grey state for good.
        QObject::connect(
            box, &QCheckBox::stateChanged, box,
            [box](int state) {
                if (state != Qt::PartiallyChecked)
                    box->setTristate(false);
            },
            Qt::SingleShotConnection);
        return;
    }
    box->setTristate(false);
    // Any value other than 1 or 2 unticks the box.
    box->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
}

int CheckValue(const QCheckBox *box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    case Qt::Unchecked: break;
    }
    return 0;
}

void SetTabStop(QWidget *control, bool tabStop)
{
    // A control may hand its focus to a proxy, so the whole chain is changed. Only the Tab bit is
    // touched: StrongFocus (11) becomes 10 and still takes clicks.
    for (QWidget *w = control; w; w = w->focusProxy()) {
        const int policy = w->focusPolicy();
        w->setFocusPolicy(static_cast<Qt::FocusPolicy>(tabStop ? (policy | Qt::TabFocus) : (policy & ~Qt::TabFocus)));
    }
}

bool TabStop(const QWidget *control)
{
    const QWidget *w = control;
    while (w->focusProxy())
        w = w->focusProxy();
    return w->focusPolicy() & Qt::TabFocus;
}

void SetBackColour(QWidget *box, SysColour colour)
{
    // Colours come from the application's palette and not the box's own, so an earlier recolouring
    // has no effect on the result.
    const QPalette system = QApplication::palette();
    QColor c;
    switch (colour) {
    case SysColour::Window: c = system.color(QPalette::Active, QPalette::Base); break;
    case SysColour::Menu: c = system.color(QPalette::Active, QPalette::Window); break;
    case SysColour::ButtonFace: c = system.color(QPalette::Active, QPalette::Button); break;
    }
    QPalette p = box->palette();
    // The same colour goes into each group; otherwise a disabled or inactive box would fall back
    // to another shade.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, c);
        // Some styles paint a list's field with the Button role instead of Base.
        if (qobject_cast<QComboBox *>(box))
            p.setColor(g, QPalette::Button, c);
    }
    box->setPalette(p);
}

void SendKey(Qt::Key key, Qt::KeyboardModifiers modifiers) { EventRouter::postKey(key, modifiers); }

OkCancelRow MakeOkCancelRow(QWidget *dialog)
{
    // The dialog owns the buttons, but the row has no parent yet: the caller must add it to a
    // layout, which then takes it over.
    OkCancelRow row{new QPushButton(LoadLangString(96), dialog), new QPushButton(LoadLangString(97), dialog),
                    new QHBoxLayout};
    row.ok->setObjectName(QStringLiteral("cmdOK"));
    row.cancel->setObjectName(QStringLiteral("cmdCancel"));
    row.layout->addStretch();
    row.layout->addWidget(row.ok);
    row.layout->addWidget(row.cancel);
    return row;
}

QPushButton *LayOutAboveCloseButton(QWidget *window, QLayout *content)
{
    auto *close = new QPushButton(LoadLangString(75), window);
    close->setObjectName(QStringLiteral("cmdClose"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    // Constructing the layout with the window installs it, so the window must not have a layout
    // already. `content` then belongs to this layout.
    auto *layout = new QVBoxLayout(window);
    layout->addLayout(content);
    layout->addLayout(row);
    return close;
}

void DisableControls(QWidget *window)
{
    // Controls are disabled one by one, so enabling the window itself later does not enable them
    // again.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (!w->isWindow())
            w->setEnabled(false);
}

} // namespace kova
