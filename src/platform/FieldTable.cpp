/*
 * Runs the field events of one window: controls are registered with handlers, and each routed key,
 * click or focus change is either let through or stopped. current_ remembers the control whose
 * got-focus step ran last. Before the focus leaves it, its validate handler may refuse; an
 * approval is kept in approved_ so that the focus change that follows does not validate again.
 * Typed, pasted and menu-inserted characters share one filter, filterChar. Handlers may destroy
 * the window or move the focus, so the code checks guards and the focus after calling them.
 */
#include "platform/FieldTable.h"

#include "platform/Controls.h"
#include "platform/EventRouter.h"
#include "platform/Grid.h"
#include "platform/HelpService.h"
#include "platform/KeyCodes.h"
#include "platform/TabControl.h"
#include "platform/UpDown.h"

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace kova {

namespace {

// FieldTable::of casts what it finds under this name without a check, so nothing but a FieldTable
// may be stored there.
const char *const kTableProperty = "kovaFieldTable";

bool isPopup(const QWidget *w) { return w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip; }

} // namespace

// ---------------------------------------------------------------------------
// Field

Field &Field::selectAllOnFocus()
{
    selectAll_ = true;
    return *this;
}

Field &Field::enterMovesFocus()
{
    enterMoves_ = true;
    return *this;
}

// A box with a key filter takes no text that would not pass it: no drop, and
// no composed input from an input method.
static void closeFilterBypasses(QWidget *control)
{
    if (QLineEdit *edit = LineEditOf(control)) {
        edit->setAcceptDrops(false);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
}

// A limit above 0 switches on the digit filter in filterChar, which also makes Enter move to the
// next field.
Field &Field::digits(int limit)
{
    digitLimit_ = limit;
    closeFilterBypasses(widget_);
    return *this;
}

Field &Field::noContextMenu()
{
    noContextMenu_ = true;
    return *this;
}

Field &Field::help(int contextId)
{
    SetHelpId(widget_, contextId);
    return *this;
}

Field &Field::onValidate(std::function<void(bool &)> handler)
{
    validate_ = std::move(handler);
    return *this;
}

Field &Field::onLostFocus(std::function<void()> handler)
{
    lostFocus_ = std::move(handler);
    return *this;
}

Field &Field::onGotFocus(std::function<void()> handler)
{
    gotFocus_ = std::move(handler);
    return *this;
}

// Stores one handler in both places and replaces any set before. Leaving the control can run it
// twice, once to validate and once as lost focus, so it must bear repetition. It ignores the
// cancel flag and therefore cannot keep the focus.
Field &Field::writeBack(std::function<void()> handler)
{
    validate_ = [handler](bool &) { handler(); };
    lostFocus_ = handler;
    return *this;
}

// The handler gets the key code by reference; setting it to 0 drops the key. Other changes to the
// code are not read back.
Field &Field::onKeyDown(std::function<void(int &, int)> handler)
{
    keyDown_ = std::move(handler);
    return *this;
}

// The handler gets the character by reference: 0 drops it, another value replaces it. Turning 97
// into 65 makes a typed "a" arrive as "A".
Field &Field::onKeyPress(std::function<void(int &)> handler)
{
    keyPress_ = std::move(handler);
    closeFilterBypasses(widget_);
    return *this;
}

Field &Field::onChange(std::function<void()> handler)
{
    change_ = std::move(handler);
    connectChange();
    return *this;
}

Field &Field::onClick(std::function<void()> handler)
{
    click_ = std::move(handler);
    connectClick();
    return *this;
}

Field &Field::onUpClick(std::function<void()> handler)
{
    upClick_ = std::move(handler);
    connectArrows();
    return *this;
}

Field &Field::onDownClick(std::function<void()> handler)
{
    downClick_ = std::move(handler);
    connectArrows();
    return *this;
}

void Field::connectArrows()
{
    auto *updown = qobject_cast<UpDown *>(widget_);
    if (arrowsConnected_ || !updown) {
        if (!updown)
            qWarning("kova::Field: arrow clicks need an UpDown, not %s", widget_->metaObject()->className());
        return;
    }
    // One call connects both arrows. After onUpClick, a later onDownClick returns early above, yet
    // its handler still runs because the lambda reads downClick_ at the time of the click.
    arrowsConnected_ = true;
    QObject::connect(updown, &UpDown::upClick, table_, [this] {
        if (upClick_)
            upClick_();
    });
    QObject::connect(updown, &UpDown::downClick, table_, [this] {
        if (downClick_)
            downClick_();
    });
}

void Field::connectChange()
{
    if (changeConnected_)
        return;
    // Connected once even if onChange is called again; the lambda reads change_ when it runs, so
    // the newest handler counts. With table_ as context the connection ends with the table, which
    // also owns this Field.
    changeConnected_ = true;
    auto run = [this] {
        if (change_)
            change_();
    };
    // These signals also fire when the program sets the value, so a change handler runs while a
    // load step fills the box.
    if (auto *edit = qobject_cast<QLineEdit *>(widget_))
        QObject::connect(edit, &QLineEdit::textChanged, table_, run);
    else if (auto *updown = qobject_cast<UpDown *>(widget_))
        QObject::connect(updown, &UpDown::change, table_, run);
    else if (auto *slider = qobject_cast<QAbstractSlider *>(widget_))
        QObject::connect(slider, &QAbstractSlider::valueChanged, table_, run);
    else
        qWarning("kova::Field::onChange: no change event for %s", widget_->metaObject()->className());
}

void Field::connectClick()
{
    if (clickConnected_)
        return;
    clickConnected_ = true;
    auto run = [this] {
        if (click_)
            click_();
    };
    // Check boxes and radio buttons are tested before QAbstractButton, their base class; otherwise
    // they would be connected to clicked, which does not report a state set by the program.
    // currentIndexChanged and toggled do report it.
    if (auto *list = qobject_cast<QComboBox *>(widget_))
        QObject::connect(list, &QComboBox::currentIndexChanged, table_, run);
    else if (auto *check = qobject_cast<QCheckBox *>(widget_))
        QObject::connect(check, &QCheckBox::toggled, table_, run);
    else if (auto *option = qobject_cast<QRadioButton *>(widget_))
        QObject::connect(option, &QRadioButton::toggled, table_, [run](bool on) {
            // Moving from option A to option B toggles both; only B, the one turned on, runs its
            // handler.
            if (on)
                run();
        });
    else if (auto *button = qobject_cast<QAbstractButton *>(widget_))
        QObject::connect(button, &QAbstractButton::clicked, table_, run);
    else if (auto *tabs = qobject_cast<TabControl *>(widget_))
        QObject::connect(tabs, &TabControl::click, table_, run);
    else if (auto *grid = qobject_cast<Grid *>(widget_))
        QObject::connect(grid, &Grid::click, table_, run);
    else
        qWarning("kova::Field::onClick: no click event for %s", widget_->metaObject()->className());
}

// ---------------------------------------------------------------------------
// FieldTable

FieldTable::FieldTable(QWidget *root) : QObject(root), root_(root)
{
    root->setProperty(kTableProperty, QVariant::fromValue<QObject *>(this));
    EventRouter::install();
}

FieldTable::~FieldTable()
{
    if (root_ && root_->property(kTableProperty).value<QObject *>() == this)
        root_->setProperty(kTableProperty, QVariant());
}

Field &FieldTable::add(QWidget *control)
{
    // Adding a control again returns its existing Field, so handlers can be set in several places
    // without losing earlier ones.
    if (Field *existing = find(control))
        return *existing;
    storage_.push_back(std::unique_ptr<Field>(new Field(this, control)));
    Field *field = storage_.back().get();
    fields_.insert(control, field);
    // Only the lookup entry goes with the control. The Field stays in storage_, so lambdas that
    // captured it still point to a live object.
    connect(control, &QObject::destroyed, this, [this, control] { fields_.remove(control); });
    return *field;
}

Field *FieldTable::find(const QWidget *control) const { return fields_.value(control, nullptr); }

// Climbs the parents to the nearest table. Inner parts of a control therefore find the table of
// their window.
FieldTable *FieldTable::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (QObject *table = w->property(kTableProperty).value<QObject *>())
            return static_cast<FieldTable *>(table);
        // A popup (a list's drop-down, a context menu) belongs to the control
        // that opened it; any other window is a window of its own.
        if (w->isWindow() && !isPopup(w))
            return nullptr;
    }
    return nullptr;
}

// A count, so calls nest: after two suspends, one resume leaves 1 and routing stays off. A resume
// at 0 does nothing.
void FieldTable::suspend() { ++suspended_; }
void FieldTable::resume()
{
    if (suspended_ > 0)
        --suspended_;
}

// Maps an inner widget, such as the line edit inside a composite control, to the registered
// control around it. With none registered the widget itself comes back, so current_ can be a
// control without a Field.
QWidget *FieldTable::controlOf(QWidget *widget) const
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (fields_.contains(w))
            return w;
        if (w == root_)
            break;
    }
    return widget;
}

bool FieldTable::runValidate(Field *field)
{
    bool cancel = false;
    // A validate handler may show a message, which moves the focus. The flag lets such moves pass
    // without validating again or changing current_.
    inValidate_ = true;
    QPointer<FieldTable> guard(this);
    field->validate_(cancel);
    // The handler may have destroyed this table; the member must not be written then.
    if (guard)
        inValidate_ = false;
    return cancel;
}

void FieldTable::runLostFocus(QWidget *control)
{
    if (Field *field = find(control); field && field->lostFocus_)
        field->lostFocus_();
}

void FieldTable::runGotFocus(QWidget *control)
{
    Field *field = find(control);
    if (!field)
        return;
    // The selection comes first so that the handler can still change it.
    if (field->selectAll_)
        SelectAllText(control);
    if (field->gotFocus_)
        field->gotFocus_();
}

bool FieldTable::approveLeave(QWidget *leaving)
{
    // A hidden or disabled control cannot take the focus back, so a refusal would have no effect.
    if (!leaving || !leaving->isVisible() || !leaving->isEnabled())
        return true;
    Field *field = find(leaving);
    if (!field || !field->validate_ || inValidate_)
        return true;
    // A click asks at the press and again at the focus change; the second question is answered
    // from here.
    if (approved_ == leaving)
        return true;
    if (runValidate(field))
        return false;
    approved_ = leaving;
    // The approval covers the focus change that follows at once.
    QTimer::singleShot(0, this, [this] { approved_ = nullptr; });
    return true;
}

// Asks whether the focus may leave for target. A null target means the destination is not known
// yet, as with Tab. Moves inside one control need no approval.
bool FieldTable::approveMoveTo(QWidget *target)
{
    if (suspended() || inValidate_)
        return true;
    QWidget *leaving = current_;
    // The real focus wins over current_, which does not follow focus changes made while the table
    // is suspended.
    if (QWidget *focus = QApplication::focusWidget(); focus && FieldTable::of(focus) == this)
        leaving = controlOf(focus);
    if (!leaving || (target && controlOf(target) == leaving))
        return true;
    return approveLeave(leaving);
}

// Validates first, so a refusal leaves the focus untouched and the focus event that follows finds
// its approval ready.
bool FieldTable::setFocus(QWidget *control)
{
    if (!approveMoveTo(control))
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

// Commits the active control without moving the focus; false means its validate refused. With a
// validate handler, the lost-focus handler is not run, which keeps writeBack fields from writing
// twice here. isVisibleTo(root_) leaves out whether the window itself is shown.
bool FieldTable::commitActiveControl()
{
    QWidget *control = current_;
    if (suspended() || inValidate_ || !control || !control->isVisibleTo(root_) || !control->isEnabled())
        return true;
    Field *field = find(control);
    if (!field)
        return true;
    QPointer<QWidget> guard(control);
    if (field->validate_) {
        if (runValidate(field))
            return false;
    } else if (field->lostFocus_) {
        field->lostFocus_();
    }
    if (guard)
        if (Grid *grid = Grid::ofCellEditor(guard))
            grid->keepCommittedCell();
    return true;
}

// Runs after Qt has moved the focus. Returning true hides the event from the widget; false lets it
// through after the lost-focus and got-focus steps.
bool FieldTable::routeFocusIn(QWidget *widget, int reason)
{
    if (suspended() || inValidate_ || restoring_)
        return false;
    QWidget *control = controlOf(widget);
    QWidget *previous = current_;
    // The focus only moved between parts of the same control.
    if (control == previous)
        return false;
    if (previous && previous->isVisible() && previous->isEnabled() && approved_ != previous) {
        // The focus moved without passing a key or click that could be
        // checked first (a focus set by the program, a click sent straight
        // to a widget): validate now and put the focus back if refused.
        Field *field = find(previous);
        if (field && field->validate_ && runValidate(field)) {
            if (previous) {
                // Setting the focus back sends another focus event through this method; the flag
                // lets it pass, and current_ still names the refused control.
                restoring_ = true;
                previous->setFocus(Qt::OtherFocusReason);
                restoring_ = false;
            }
            // The press that moved the focus must not go on to act on the widget, for example by
            // pressing a button.
            if (reason == Qt::MouseFocusReason)
                EventRouter::instance()->swallowClickOn(widget);
            return true;
        }
    }
    approved_ = nullptr;
    // Set before the handlers run, because they may move the focus again. If the lost-focus
    // handler of A, left for B, sends the focus to C, the nested call sets current_ to C, and the
    // test below then skips the got-focus step of B.
    current_ = control;
    QPointer<FieldTable> guard(this);
    if (previous)
        runLostFocus(previous);
    if (guard && current_ == control)
        runGotFocus(control);
    return false;
}

// Returning true drops the access key. A label's key stands for its buddy, the control that will
// get the focus.
bool FieldTable::routeShortcut(QWidget *receiver)
{
    if (suspended())
        return false;
    QWidget *target = receiver;
    if (auto *label = qobject_cast<QLabel *>(receiver); label && label->buddy())
        target = label->buddy();
    // The key will not move the focus to such a target, so there is nothing to validate.
    if (!(target->focusPolicy() & Qt::TabFocus) || !target->isEnabled())
        return false;
    if (!approveMoveTo(target))
        return true;
    // An access key moves the focus to its button before the button is
    // pressed, so the control being left commits first.
    if (qobject_cast<QAbstractButton *>(receiver))
        target->setFocus(Qt::ShortcutFocusReason);
    return false;
}

// Passes one character through the field's rules. On return ascii 0 means drop it, and moveOn asks
// the caller to go to the next field. The key handler comes first, so the digit rule judges the
// character it leaves behind.
void FieldTable::filterChar(Field *field, int &ascii, bool &moveOn)
{
    if (field->keyPress_) {
        field->keyPress_(ascii);
        if (ascii == 0)
            return;
    }
    if (field->digitLimit_ > 0) {
        if (IsDigitAscii(ascii)) {
            QLineEdit *edit = LineEditOf(field->widget_);
            // With digits(3) and "123" in the box, a typed 4 is dropped. With the 2 selected it
            // passes, since it replaces a digit and gives "143".
            if (edit && edit->text().size() >= field->digitLimit_ && !edit->hasSelectedText())
                ascii = 0;
        } else if (ascii == key::Return) {
            moveOn = true;
        } else if (ascii != key::Back) {
            ascii = 0; // letters, signs, control characters (Ctrl+V ...)
        }
    } else if (ascii == key::Return && field->enterMoves_) {
        moveOn = true;
    }
}

void FieldTable::deliverChar(QWidget *receiver, QKeyEvent *event, int ascii)
{
    QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), QString(QChar(ascii)), event->isAutoRepeat());
    // The new event comes back through routeKeyPress; the flag keeps the changed character from
    // being filtered a second time.
    redelivering_ = true;
    QPointer<FieldTable> guard(this);
    QCoreApplication::sendEvent(receiver, &typed);
    if (guard)
        redelivering_ = false;
}

// Returns true when the key is finished and Qt must not deliver it. The stages build on each
// other: Tab, key-down handler, text of several characters, character filter, paste, Enter on a
// button. A stage that drops the key or loses the focus ends the chain.
bool FieldTable::routeKeyPress(QWidget *receiver, QKeyEvent *event)
{
    if (suspended() || redelivering_)
        return false;
    // An open list or menu handles its own keys.
    if (receiver->window() != root_->window() && isPopup(receiver->window()))
        return false;
    const int qtKey = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();

    // Tab and Shift+Tab: the control being left is validated first.
    if ((qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier)))
        return !approveMoveTo(nullptr);

    QWidget *control = controlOf(receiver);
    Field *field = find(control);
    QPointer<FieldTable> guard(this);
    // Compared after each handler: once the focus has moved, the key must not reach the control it
    // was typed in.
    QPointer<QWidget> focusBefore = QApplication::focusWidget();

    if (field && field->keyDown_) {
        int code = KeyCodeOf(event);
        if (code != 0) {
            field->keyDown_(code, ShiftOf(mods));
            if (!guard || code == 0 || QApplication::focusWidget() != focusBefore)
                return true;
        }
    }

    // A key that types more than one character at once (a composed sequence,
    // a character outside the basic plane) goes through the filter one
    // character at a time, as a paste does.
    if (field && field->hasKeyFilter() && event->text().size() > 1 &&
        !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        typeFiltered(control, event->text());
        return true;
    }

    // When the paste shortcut also has a character code, the filter sees that first and may refuse
    // it; otherwise the clipboard text is typed in through the filter.
    const bool paste = field && field->hasKeyFilter() && event->matches(QKeySequence::Paste);
    int ascii = KeyAsciiOf(event);
    if (ascii != 0 && field) {
        const int typed = ascii;
        bool moveOn = false;
        filterChar(field, ascii, moveOn);
        if (!guard)
            return true;
        // Posted rather than done at once, so the current key finishes first; the Tab then takes
        // the usual path and validates the field.
        if (moveOn)
            EventRouter::postKey(Qt::Key_Tab, Qt::NoModifier);
        if (ascii == 0 || QApplication::focusWidget() != focusBefore)
            return true;
        if (moveOn && ascii == key::Return)
            return true; // the Enter that moved on does nothing else
        if (paste) {
            pasteFiltered(control);
            return true;
        }
        // An unchanged character is left to Qt; a changed one needs a new event.
        if (ascii != typed) {
            deliverChar(receiver, event, ascii);
            return true;
        }
    } else if (paste) {
        pasteFiltered(control);
        return true;
    }

    // Enter on a focused button presses it.
    if ((qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) && mods == Qt::NoModifier)
        if (auto *button = qobject_cast<QPushButton *>(receiver)) {
            button->click();
            return true;
        }
    return false;
}

void FieldTable::pasteFiltered(QWidget *control, bool selectionClipboard)
{
    const QClipboard::Mode mode = selectionClipboard ? QClipboard::Selection : QClipboard::Clipboard;
    typeFiltered(control, QGuiApplication::clipboard()->text(mode));
}

// Inserts the text one character at a time through filterChar. In an empty box with digits(3),
// "1234" gives "123": at the 4 the box already holds three characters. Requests to move on are
// ignored here.
void FieldTable::typeFiltered(QWidget *control, const QString &text)
{
    Field *field = find(control);
    QLineEdit *edit = LineEditOf(control);
    if (!field || !edit || edit->isReadOnly())
        return;
    QPointer<QLineEdit> guard(edit);
    for (const QChar ch : text) {
        int ascii = ch.unicode();
        // Control characters are skipped, so the line break in a pasted "1\n2" disappears and does
        // not count as Enter.
        if (ascii < key::Space)
            continue;
        bool moveOn = false;
        filterChar(field, ascii, moveOn);
        // The key handler may have destroyed the box before the insert.
        if (!guard)
            return;
        if (ascii != 0)
            edit->insert(QString(QChar(ascii)));
    }
}

bool FieldTable::routeContextMenu(QWidget *receiver, QContextMenuEvent *event)
{
    Field *field = find(controlOf(receiver));
    if (!field)
        return false;
    // Stops menus opened with the mouse, also those reported with another reason while the right
    // or middle button is held. The keyboard menu key still works.
    if (field->noContextMenu_ && (event->reason() == QContextMenuEvent::Mouse ||
                                  (QGuiApplication::mouseButtons() & (Qt::RightButton | Qt::MiddleButton))))
        return true;
    if (field->hasKeyFilter() && LineEditOf(field->widget_)) {
        showFilteredMenu(field, event);
        return true;
    }
    return false;
}

void FieldTable::showFilteredMenu(Field *field, QContextMenuEvent *event)
{
    QLineEdit *edit = LineEditOf(field->widget_);
    // The caller owns the standard menu, so it is deleted here after exec returns.
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QWidget *control = field->widget_;
    for (QAction *action : menu->actions()) {
        // Entries of a submenu, such as Qt's Unicode control characters, insert straight into the
        // box and pass the filter by. actions() returns a copy, so removing an entry does not
        // disturb the loop.
        if (action->menu()) {
            menu->removeAction(action);
            continue;
        }
        // The line edit's own Paste entry ("&Paste" in its translation).
        if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
            // Takes away the line edit's own paste slot; otherwise the text would be inserted a
            // second time, unfiltered.
            action->disconnect();
            connect(action, &QAction::triggered, this, [this, control] { pasteFiltered(control); });
        }
    }
    menu->exec(event->globalPos());
}

bool FieldTable::routeMiddleButton(QWidget *receiver, bool release)
{
    Field *field = find(controlOf(receiver));
    if (!field || !field->hasKeyFilter() || !LineEditOf(field->widget_))
        return false;
    // Pastes the selection at the release, on platforms that have one; press and release are both
    // kept from the box.
    if (release && QGuiApplication::clipboard()->supportsSelection())
        pasteFiltered(field->widget_, true);
    return true; // the box's own middle-button paste would bypass the filter
}

} // namespace kova
