#pragma once
// The start-up benchmark's probe (tools/startbench): when the environment
// variable KOVA_REPORT_SHOWN is set, the program writes "shown" on its
// standard output as soon as its main window is first on the screen (exposed
// and painted), and then ends its event loop. Without the variable it does
// nothing. Header only, on Qt Widgets alone, so that the empty window the
// benchmark compares with uses it without linking anything more.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace kova {

class ShownProbe : public QObject {
public:
    // Watches `window`, which must have been shown.
    static void watch(QWidget *window)
    {
        if (!qEnvironmentVariableIsSet("KOVA_REPORT_SHOWN") || !window->windowHandle())
            return;
        window->windowHandle()->installEventFilter(new ShownProbe(window));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWindow *>(watched);
        if (event->type() == QEvent::Expose && window->isExposed() && !reported_) {
            reported_ = true;
            // After the expose has been handled, that is after the first paint.
            QTimer::singleShot(0, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    explicit ShownProbe(QObject *parent) : QObject(parent) {}
    bool reported_ = false;
};

} // namespace kova
