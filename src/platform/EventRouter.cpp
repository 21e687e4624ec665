/*
 * Looks at key, focus, shortcut, context menu and mouse events before Qt delivers them, and asks
 * the field table of the widget concerned what to do. A true result drops the event, false lets Qt
 * go on. A mouse press is checked while it is still addressed to the native window, before Qt
 * moves the focus, so the control being left can refuse. A refusal leaves a swallow mark that
 * drops the rest of that click. Posted keys return through customEvent as ordinary key events and
 * so pass the same filter.
 */
#include "platform/EventRouter.h"

#include "platform/FieldTable.h"
#include "platform/HelpService.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace kova {

namespace {

const QEvent::Type kPostedKey = static_cast<QEvent::Type>(QEvent::registerEventType());

// Carries no target: customEvent picks the receiver when the event is delivered.
struct PostedKeyEvent : QEvent {
    PostedKeyEvent(int k, Qt::KeyboardModifiers m) : QEvent(kPostedKey), key(k), modifiers(m) {}
    int key;
    Qt::KeyboardModifiers modifiers;
};

// The character a key event must carry to count as typed: Return and Enter both give "\r". Keys
// such as Down give an empty string and act by key code alone.
QString textOfKey(int key)
{
    switch (key) {
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    default: break;
    }
    return {};
}

// Both the widget and the last widget of its focus proxy chain must take click focus. StrongFocus
// (11) contains the ClickFocus bit (2) and passes; TabFocus (1) does not.
bool shouldSetFocus(QWidget *w)
{
    QWidget *f = w;
    while (f->focusProxy())
        f = f->focusProxy();
    if ((w->focusPolicy() & Qt::ClickFocus) != Qt::ClickFocus)
        return false;
    return f == w || (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus;
}

// The widget a mouse press on `child` at `localPos` gives the focus to, as
// the application does it for a click; none when the focus stays.
QWidget *clickFocusTarget(QWidget *child, QPoint localPos)
{
    for (QWidget *w = child; w; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(localPos) && shouldSetFocus(w)) {
            QWidget *f = w;
            while (f->focusProxy())
                f = f->focusProxy();
            return f;
        }
        if (w->isWindow())
            break;
        // A press on a passive child of the focused widget leaves the focus where it is, so the
        // climb ends without a target.
        QWidget *f = w;
        while (f->focusProxy())
            f = f->focusProxy();
        if (f->hasFocus())
            break;
        // Moves the point into the parent's coordinates: (3,2) in a child placed at (10,5) becomes
        // (13,7).
        localPos += w->pos();
    }
    return nullptr;
}

QWidget *widgetOfWindow(const QWindow *window)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

} // namespace

EventRouter::EventRouter() = default;

EventRouter *EventRouter::instance()
{
    // The application owns the router and deletes it; the QPointer then turns null instead of
    // dangling. Without an application object the result is null.
    static QPointer<EventRouter> router;
    if (!router && QCoreApplication::instance()) {
        router = new EventRouter;
        router->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(router);
    }
    return router;
}

void EventRouter::install() { instance(); }

void EventRouter::postKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (EventRouter *r = instance())
        QCoreApplication::postEvent(r, new PostedKeyEvent(qtKey, modifiers));
}

void EventRouter::swallowClickOn(QWidget *widget) { swallowWidget_ = widget; }

void EventRouter::customEvent(QEvent *event)
{
    if (event->type() != kPostedKey)
        return;
    const auto *posted = static_cast<PostedKeyEvent *>(event);
    // The focus is read at delivery, not at posting, because the event that posted the key may
    // have moved it.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    const QString text = textOfKey(posted->key);
    // The press may destroy its receiver, for example when Esc closes a window; the release is
    // then left out.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, posted->key, posted->modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, posted->key, posted->modifiers, text);
        QCoreApplication::sendEvent(guard, &release);
    }
}

bool EventRouter::windowMousePress(QWindow *window, QMouseEvent *event)
{
    // With a popup open or the mouse grabbed, the press does not go to the widget under the
    // pointer, so there is no focus move to check.
    if (QApplication::activePopupWidget() || QWidget::mouseGrabber())
        return false;
    QWidget *top = widgetOfWindow(window);
    if (!top)
        return false;
    const QPoint pos = event->position().toPoint();
    QWidget *child = top->childAt(pos);
    if (!child)
        child = top;
    QWidget *target = clickFocusTarget(child, child->mapFrom(top, pos));
    if (!target)
        return false;
    FieldTable *table = FieldTable::of(target);
    if (!table || table->approveMoveTo(target))
        return false;
    // The release is dropped too, unless it already came while the validate
    // showed a message.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        swallowWindow_ = window;
    return true;
}

// The mark ends with a release, or with the first event that finds no button down, which happens
// when a message box took the release. That last event is dropped too.
bool EventRouter::swallowWidgetMouse(QWidget *widget, QEvent *event)
{
    if (!swallowWidget_ || !(widget == swallowWidget_ || swallowWidget_->isAncestorOf(widget)))
        return false;
    if (event->type() == QEvent::MouseButtonRelease || QGuiApplication::mouseButtons() == Qt::NoButton)
        swallowWidget_ = nullptr;
    return true;
}

bool EventRouter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // F1 is taken before the field table sees it. A key that a widget ignores is offered to
        // its parents, so the receiver test keeps one key press from being handled again at each
        // level; the focus test below does the same for the other keys.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier &&
            (widget == QApplication::focusWidget() || widget == QApplication::activePopupWidget()))
            return HelpService::handleF1(widget);
        if (widget != QApplication::focusWidget())
            return false;
        if (FieldTable *table = FieldTable::of(widget))
            return table->routeKeyPress(widget, key);
        return false;
    }
    case QEvent::FocusIn: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (FieldTable *table = FieldTable::of(widget))
            return table->routeFocusIn(widget, static_cast<QFocusEvent *>(event)->reason());
        return false;
    }
    case QEvent::Shortcut: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (FieldTable *table = FieldTable::of(widget))
            return table->routeShortcut(widget);
        return false;
    }
    case QEvent::ContextMenu: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (FieldTable *table = FieldTable::of(widget))
            return table->routeContextMenu(widget, static_cast<QContextMenuEvent *>(event));
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A click passes here twice, first for the QWindow and then for the QWidget. Only the
        // first pass comes early enough to stop the focus change.
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            if (swallowWindow_ == window) {
                // Swallowing lasts until no button is down: if the right button is released while
                // the left is still held, buttons() is not empty and the mark stays.
                if (event->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
                    swallowWindow_ = nullptr;
                return true;
            }
            if (event->type() != QEvent::MouseButtonRelease)
                return windowMousePress(window, mouse);
            return false;
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        if (swallowWidgetMouse(widget, event))
            return true;
        if (mouse->button() == Qt::MiddleButton && event->type() != QEvent::MouseButtonDblClick)
            if (FieldTable *table = FieldTable::of(widget))
                return table->routeMiddleButton(widget, event->type() == QEvent::MouseButtonRelease);
        return false;
    }
    default: return false;
    }
}

} // namespace kova
