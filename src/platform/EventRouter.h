#pragma once
// One application-wide event filter that gives the windows the event order
// they rely on: it runs before any widget sees a key, a click or a focus
// change, and hands each to the field table of the window concerned (and F1
// to the help service). Installed on first use.
#include <QObject>
#include <QPointer>

class QMouseEvent;
class QWindow;

namespace kova {

class EventRouter : public QObject {
    Q_OBJECT
public:
    static void install();
    static EventRouter *instance();

    // A key sent to whatever control has the focus once the current event is
    // done, as if it had been typed ("{TAB}", "{ESC}", "{DOWN}" ...).
    static void postKey(int qtKey, Qt::KeyboardModifiers modifiers);

    // Drops the rest of the mouse click (press, double click, release) that
    // is going to `widget` or one of its children.
    void swallowClickOn(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    EventRouter();
    bool windowMousePress(QWindow *window, QMouseEvent *event);
    bool swallowWidgetMouse(QWidget *widget, QEvent *event);

    QPointer<QWindow> swallowWindow_; // a press refused at the window: drop its release
    QPointer<QWidget> swallowWidget_; // a press refused after the focus moved
};

} // namespace kova
