#pragma once
// The fields of one window and the events the program's windows rely on.
//
// A window creates one FieldTable on its root widget and declares each of its
// controls with add(), naming the behaviours and the handlers it has:
//
//     fields().add(txtSQLevel).digits(1).selectAllOnFocus().noContextMenu().help(4203)
//         .writeBack([this] { txtSQLevel_Commit(); });
//     fields().add(txtIDCode).digits(10).selectAllOnFocus()
//         .onValidate([this](bool &cancel) { txtIDCode_Validate(cancel); })
//         .onLostFocus([this] { txtIDCode_LostFocus(); });
//     fields().add(cboPriority).enterMovesFocus().onClick([this] { cboPriority_Click(); });
//
// Focus: when the focus is about to move from a control to another control
// of the same window (Tab, Shift+Tab, Enter on a control that moves on, a
// mouse click, an access key, or a focus set by the program) the control's
// validate handler runs; setting `cancel` keeps the focus where it is and the
// key or click that tried to leave does nothing. Once the focus has moved the
// control's lost-focus handler runs, then the new control's got-focus
// behaviours. Nothing runs when the focus leaves the window (another window
// activated, a menu, a popup, a message box), nor while the window loads or
// unloads (suspend()). A control that is hidden or disabled while it has the
// focus is left without validation: only its lost-focus handler runs; a
// window that wants the commit then calls its validate itself.
//
// Values set by the program raise the same handlers as the user: onChange on
// a text box (every change of its text), onClick on a list (every change of
// its selection), a check box (every change of its value), a button, a tab
// control (page change) or a grid; onChange on an up-down (every change of
// its position). Filling or clearing a list with FillList/AddListItem/
// ClearList (Controls.h) raises nothing.
//
// Keys: the key-down handler sees every key first (key codes of KeyCodes.h;
// setting the code to 0 consumes the key; a handler that moves the focus
// consumes it too), then the key-press handler sees each typed character
// (setting it to 0 drops it, changing it types another character), then the
// digit filter and Enter-moves-on. Enter that moves the focus on (as a Tab
// sent once the key is done) does nothing else. Enter on a focused button
// presses it. A control with a key filter takes no paste, drop or input-method
// text that would bypass it: a paste (Shift+Insert, the context menu, the
// middle button) is typed character by character through the filter, and so
// is a key that types several characters at once; Ctrl+V types a control
// character, which the filters drop.
//
// F1 anywhere asks HelpService for the help of the focused control
// (help(contextId), else its nearest container's number).
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QContextMenuEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace kova {

class FieldTable;

class Field {
public:
    QWidget *widget() const { return widget_; }

    // Behaviours
    Field &selectAllOnFocus();  // the whole text is selected on focus
    Field &enterMovesFocus();   // Enter moves the focus on as Tab does
    Field &digits(int limit);   // digits only, at most `limit` typed; Backspace; Enter moves on
    Field &noContextMenu();     // no context menu for a mouse click (the menu key still works)
    Field &help(int contextId); // F1 help context number

    // Handlers
    Field &onValidate(std::function<void(bool &cancel)> handler);
    Field &onLostFocus(std::function<void()> handler);
    Field &onGotFocus(std::function<void()> handler);
    // The same steps on validate (which never keeps the focus) and on lost focus.
    Field &writeBack(std::function<void()> handler);
    Field &onKeyDown(std::function<void(int &keyCode, int shift)> handler);
    Field &onKeyPress(std::function<void(int &keyAscii)> handler);
    Field &onChange(std::function<void()> handler);
    Field &onClick(std::function<void()> handler);     // an option button: when it becomes chosen
    Field &onUpClick(std::function<void()> handler);   // UpDown only
    Field &onDownClick(std::function<void()> handler); // UpDown only

    bool hasKeyFilter() const { return digitLimit_ > 0 || static_cast<bool>(keyPress_); }
    int digitLimit() const { return digitLimit_; }

private:
    friend class FieldTable;
    Field(FieldTable *table, QWidget *widget) : table_(table), widget_(widget) {}
    void connectChange();
    void connectClick();
    void connectArrows();

    FieldTable *table_;
    QWidget *widget_;
    bool selectAll_ = false;
    bool enterMoves_ = false;
    bool noContextMenu_ = false;
    int digitLimit_ = 0;
    std::function<void(bool &)> validate_;
    std::function<void()> lostFocus_;
    std::function<void()> gotFocus_;
    std::function<void(int &, int)> keyDown_;
    std::function<void(int &)> keyPress_;
    std::function<void()> change_;
    std::function<void()> click_;
    std::function<void()> upClick_;
    std::function<void()> downClick_;
    bool changeConnected_ = false;
    bool clickConnected_ = false;
    bool arrowsConnected_ = false;
};

class FieldTable : public QObject {
    Q_OBJECT
public:
    // The table of the window whose root widget is `root` (its parent).
    explicit FieldTable(QWidget *root);
    ~FieldTable() override;

    QWidget *root() const { return root_; }

    // Declares a control (or returns it when declared before).
    Field &add(QWidget *control);
    Field *find(const QWidget *control) const;

    // The control that has (or, while the window is inactive, last had) the focus.
    QWidget *activeControl() const { return current_; }

    // Moves the focus to a control as the program does: the current control
    // is validated first. False when its validate kept the focus.
    bool setFocus(QWidget *control);

    // Commits the control being edited (activeControl()) as leaving it would,
    // while the focus stays where it is: its validate handler runs, or for a
    // control without one its lost-focus handler (a lost-focus handler that
    // follows a validate only tidies up after the leaving, e.g. hides an
    // in-place editor, so it does not run). False when the validate refused
    // the value. Nothing runs for a control that is hidden in its window or
    // disabled, nor while the table is suspended. A grid's in-place editor
    // stays open showing the committed cell text, which becomes its cell's
    // saved text, so that an Esc afterwards goes back to what was committed.
    bool commitActiveControl();

    // While suspended (the window loads or unloads) no focus or key handler runs.
    void suspend();
    void resume();
    bool suspended() const { return suspended_ > 0; }

    // The table whose window holds `widget`, or none.
    static FieldTable *of(const QWidget *widget);

    // Pastes the clipboard into a filtered control, typed character by
    // character through its filter.
    void pasteFiltered(QWidget *control, bool selectionClipboard = false);
    // Types a text into a filtered control character by character through
    // its filter (control characters are left out).
    void typeFiltered(QWidget *control, const QString &text);

    // Entry points of the application-wide event router (not for windows).
    bool routeKeyPress(QWidget *receiver, QKeyEvent *event);
    bool routeFocusIn(QWidget *widget, int reason);
    bool routeShortcut(QWidget *receiver);
    bool routeContextMenu(QWidget *receiver, QContextMenuEvent *event);
    bool routeMiddleButton(QWidget *receiver, bool release);
    // A click is about to give the focus to `target`: validates the control
    // being left. False when the click must be dropped.
    bool approveMoveTo(QWidget *target);

private:
    friend class Field;
    QWidget *controlOf(QWidget *widget) const;
    bool approveLeave(QWidget *leaving);
    bool runValidate(Field *field);
    void runLostFocus(QWidget *control);
    void runGotFocus(QWidget *control);
    void filterChar(Field *field, int &ascii, bool &moveOn);
    void deliverChar(QWidget *receiver, QKeyEvent *event, int ascii);
    void showFilteredMenu(Field *field, QContextMenuEvent *event);

    QWidget *root_;
    QHash<const QWidget *, Field *> fields_;
    std::vector<std::unique_ptr<Field>> storage_;
    QPointer<QWidget> current_;
    QPointer<QWidget> approved_; // the control whose leaving was validated just now
    int suspended_ = 0;
    bool inValidate_ = false;
    bool restoring_ = false;
    bool redelivering_ = false;
};

} // namespace kova
