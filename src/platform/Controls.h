#pragma once
// Small helpers for the controls of the program's windows.
#include <QString>
#include <QStringList>
#include <Qt>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLayout;
class QPushButton;
class QLineEdit;
class QWidget;

namespace kova {

// The text box of a control: a line edit itself, or the edit field of a list
// with one; none for other controls.
QLineEdit *LineEditOf(QWidget *control);

// Selects the whole text of a text box (selection start 0, length of the text).
void SelectAllText(QWidget *box);

// Lists. Filling, adding to, removing from or clearing a list raises no click
// and leaves no item chosen (or the chosen item as it was, for add/remove);
// choosing an item (setCurrentIndex, SetListText) raises the click.
void FillList(QComboBox *list, const QStringList &items); // clears first
void AddListItem(QComboBox *list, const QString &item);
void RemoveListItem(QComboBox *list, int index);
void ClearList(QComboBox *list);
// Chooses the item whose text is `text`; a list with an edit field that has
// no such item shows the text instead. Returns the index chosen, or -1.
int SetListText(QComboBox *list, const QString &text);

// The value of a check box: 0 unticked, 1 ticked, 2 the grey third state.
// The program can show the third state; the user's click takes the box from
// it to ticked, and from then on the box toggles between ticked and
// unticked, never back to grey.
void SetCheckValue(QCheckBox *box, int value);
int CheckValue(const QCheckBox *box);

// Disables every control of a window (its own windows keep their state), so
// that nothing the user does there starts anything more.
void DisableControls(QWidget *window);

// Whether Tab stops at a control (it can still be clicked).
void SetTabStop(QWidget *control, bool tabStop);
bool TabStop(const QWidget *control);

// Background colours of input boxes: the system window colour for an enabled
// box, the menu or button-face colour for a greyed one.
enum class SysColour { Menu = 4, Window = 5, ButtonFace = 15 };
void SetBackColour(QWidget *box, SysColour colour);

// A key sent to whatever control has the focus once the current event is done,
// as if the user had typed it (the original's SendKeys "{TAB}", "{ESC}" ...).
void SendKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The OK ("确定(&O)" / "&OK") and Cancel ("取消(&C)" / "&Cancel") buttons of a
// dialog, captioned in the current language, at the right of a row; the
// buttons are named cmdOK and cmdCancel.
struct OkCancelRow {
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *layout;
};
OkCancelRow MakeOkCancelRow(QWidget *dialog);

// The layout of a small window: `content` above a Close button ("关闭(&C)" /
// "&Close", named cmdClose) at the right. Returns the button.
QPushButton *LayOutAboveCloseButton(QWidget *window, QLayout *content);

} // namespace kova
