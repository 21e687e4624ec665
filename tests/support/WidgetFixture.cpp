/*
 * Drives the program's windows through real window events and replaces its message boxes, help and
 * main-window hooks with recorders. Input goes to the top-level QWindow, from which Qt picks the
 * receiving widget, and most helpers then call settle() so that the consequences have run before
 * the test looks. The responder, hooks, help recorder, language and memory image are global: SetUp
 * resets them before installing callbacks that capture the fixture, and TearDown removes those
 * callbacks before the fixture dies.
 */
#include "WidgetFixture.h"

#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/EditorWindow.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/UpDown.h"
#include "resources/StringTable.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace kova::test {

// ---------------------------------------------------------------------------
// MessageScript

MessageScript::MessageScript()
{
    SetMessageResponder([this](const MsgRequest &request) { return respond(request); });
}

// The responder holds `this`, so it is taken out before the script goes.
MessageScript::~MessageScript() { SetMessageResponder(nullptr); }

MsgAnswer MessageScript::respond(const MsgRequest &request)
{
    asked_.push_back(request);
    if (takesFocus_) {
        // The waits below run the event loop, which may delete the widget that had the focus; the
        // QPointer then turns null and nothing is given back.
        QPointer<QWidget> before = QApplication::focusWidget();
        QWidget box;
        box.setWindowTitle(request.title);
        box.setFocusPolicy(Qt::StrongFocus);
        box.show();
        box.activateWindow();
        (void)QTest::qWaitForWindowActive(&box);
        box.setFocus();
        box.close();
        if (before) {
            before->activateWindow();
            (void)QTest::qWaitForWindowActive(before->window());
        }
    }
    // Scripted answers go out in the order they were queued, without a check against the box's
    // buttons.
    if (!answers_.empty()) {
        const MsgAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    // Default buttons count from 1: a YesNoCancel box with default 2 is answered No, with default
    // 3 Cancel.
    switch (request.buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return request.defaultButton == 2 ? MsgAnswer::Cancel : MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return request.defaultButton == 1   ? MsgAnswer::Yes
               : request.defaultButton == 2 ? MsgAnswer::No
                                            : MsgAnswer::Cancel;
    case MsgButtons::RetryCancel: return request.defaultButton == 2 ? MsgAnswer::Cancel : MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
    }
    return MsgAnswer::Ok;
}

// ---------------------------------------------------------------------------
// WidgetFixture

void WidgetFixture::SetUp()
{
    ResetModelState();
    Image().fill(0xFF);
    Language::reset();
    ResetHooks();
    HelpService::reset();
    messages_ = std::make_unique<MessageScript>();
    HelpService::setRecorder([this](const HelpRequest &r) { helpRequests.push_back(r); });
    Hooks().markWindowMenuEntry = [this](int k) { markedEntries.push_back(k); };
    Hooks().editorWindowClosed = [this](EditorId id) { closedEditors.push_back(id); };

    main_ = new QMainWindow;
    mdi_ = new QMdiArea(main_);
    main_->setCentralWidget(mdi_);
    fileMenu_ = main_->menuBar()->addMenu(QStringLiteral("&File"));
    saveAction_ = fileMenu_->addAction(QStringLiteral("&Save"));
    // With main_ as its context the connection ends when the window is deleted.
    QObject::connect(saveAction_, &QAction::triggered, main_, [this] { ++saveTriggered_; });
    main_->resize(760, 700);
    main_->show();
    Hooks().mainWindow = main_;
    // A fatal failure here skips the test body, but TearDown still runs.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
}

void WidgetFixture::TearDown()
{
    // The window goes first, while the script and the hooks are still in place to take whatever
    // its closing asks or reports.
    delete main_;
    settle();
    messages_.reset();
    HelpService::reset();
    ResetHooks();
    Language::reset();
}

QMdiSubWindow *WidgetFixture::showEditor(EditorWindow *window)
{
    QMdiSubWindow *sub = window->showInMdi(mdi_);
    (void)QTest::qWaitForWindowActive(main_);
    settle();
    return sub;
}

void WidgetFixture::activate(QMdiSubWindow *sub)
{
    mdi_->setActiveSubWindow(sub);
    settle();
}

void WidgetFixture::focus(QWidget *widget)
{
    // A widget gets the keyboard focus only once its window is active, so the window is activated
    // first.
    if (!widget->window()->isActiveWindow()) {
        widget->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(widget->window());
    }
    if (FieldTable *table = FieldTable::of(widget))
        table->setFocus(widget);
    else
        widget->setFocus(Qt::OtherFocusReason);
    settle();
}

void WidgetFixture::click(QWidget *widget, QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // QPoint(0, 0) is null as well, so a click asked for at the very corner lands in the centre.
    if (pos.isNull())
        pos = widget->rect().center();
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), button, modifiers, widget->mapTo(top, pos));
    settle();
}

void WidgetFixture::key(Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    QWidget *top = target ? target->window() : QApplication::activeWindow();
    // An open popup takes the keys ahead of the focused control; with no popup, focus or active
    // window the key is dropped without a failure.
    if (QWidget *popup = QApplication::activePopupWidget())
        top = popup;
    if (!top)
        return;
    QTest::keyClick(top->windowHandle(), k, modifiers);
    settle();
}

void WidgetFixture::type(const QString &text)
{
    for (const QChar ch : text) {
        // Looked up for each character, since one keystroke may move the focus. The text must be
        // Latin-1: toLatin1() gives 0 for other characters.
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return;
        QTest::keyClick(target->window()->windowHandle(), ch.toLatin1());
    }
    settle();
}

bool WidgetFixture::contextMenuAppears(QWidget *box, Qt::MouseButton button)
{
    bool appeared = false;
    // Set before the click because a menu run with exec() blocks inside it: the timer then fires
    // in the menu's own loop and closes it, which lets the click return. The waits below let it
    // fire before `appeared` goes out of scope.
    QTimer::singleShot(0, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            appeared = true;
            popup->close();
        }
    });
    click(box, QPoint(4, 4), button);
    QTest::qWait(20);
    settle();
    return appeared;
}

void WidgetFixture::clickUp(UpDown *upDown) { click(upDown->upButton()); }
void WidgetFixture::clickDown(UpDown *upDown) { click(upDown->downButton()); }

QWidget *WidgetFixture::focused() { return QApplication::focusWidget(); }

QString WidgetFixture::accessibleName(QWidget *widget)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
    // A widget without an accessible interface yields an empty name, so unnamedControls lists it
    // too.
    return a ? a->text(QAccessible::Name) : QString();
}

QStringList WidgetFixture::unnamedControls(QWidget *root)
{
    QStringList unnamed;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        // Buttons count even with Qt::NoFocus, as the mouse still reaches them; a widget with a
        // focus proxy is passed over because its focus goes elsewhere.
        const bool reachable = w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w);
        if (!w->isVisible() || !reachable || w->focusProxy())
            continue;
        // The walk starts at the parent, so a combo box is itself checked while its line edit and
        // popup list are not.
        bool partOfList = false;
        for (QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget())
            partOfList = partOfList || qobject_cast<QComboBox *>(p);
        if (!partOfList && accessibleName(w).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
    }
    return unnamed;
}

QPoint WidgetFixture::cellCentre(const Grid *grid, int row, int col)
{
    // Row 1, column 1 is model index (0, 0). The point is in viewport coordinates, which is why
    // clickCell clicks the viewport.
    return grid->table()->visualRect(grid->table()->model()->index(row - 1, col - 1)).center();
}

void WidgetFixture::clickCell(const Grid *grid, int row, int col)
{
    click(grid->table()->viewport(), cellCentre(grid, row, col));
}

void WidgetFixture::enterCell(const Grid *grid, int row, int col, const QString &text)
{
    clickCell(grid, row, col);
    // Typing an empty text would send no key and leave the old content, so Backspace deletes the
    // selection instead.
    if (text.isEmpty())
        key(Qt::Key_Backspace);
    else
        type(text);
    pressEnter();
}

void WidgetFixture::step(UpDown *upDown, Qt::Key direction, bool button)
{
    // The arrow key goes to whatever has the focus; `upDown` matters only for the button.
    if (!button)
        key(direction);
    else if (direction == Qt::Key_Up)
        clickUp(upDown);
    else
        clickDown(upDown);
}

void WidgetFixture::settle()
{
    // Handling one event may post another, hence several passes. Deferred deletes are asked for by
    // type, since an ordinary pass outside a running event loop can leave them queued.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

int WidgetFixture::imageByte(int address) { return Image().at(address); }
QByteArray WidgetFixture::imageBytes(int address, int length) { return Image().range(address, length); }
// Only the low byte is kept: 0x1FF is stored as 0xFF.
void WidgetFixture::setImageByte(int address, int value) { Image().set(address, static_cast<uint8_t>(value)); }

} // namespace kova::test
