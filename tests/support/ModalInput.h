#pragma once
// Windows the program shows on its own and the controls a test takes from
// them, and input for a modal dialog that a command shows later, after
// exchanges that take a while: the dialog is looked for on the event loop
// every few milliseconds, for ten seconds at the most.
#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace kova::test {

// The shown top-level window of type W, if any.
template <typename W>
W *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<W *>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// What a test takes to use that is not there: the test fails with `what`, and
// goes on with a stand-in that is never shown (and never deleted), so that
// what it checks of it fails instead of crashing the test program.
template <typename T>
T *StandIn(const std::string &what)
{
    ADD_FAILURE() << what;
    return new T;
}

// The shown window of type W, for a test that goes on to use it.
template <typename W>
W *theShownWindow()
{
    if (W *found = shownWindow<W>())
        return found;
    return StandIn<W>(std::string("no window of type ") + W::staticMetaObject.className() + " is shown");
}

// The child of `parent` of type T named `name`, for a test that goes on to use it.
template <typename T>
T *childOf(const QObject *parent, const QString &name)
{
    if (T *found = parent ? parent->findChild<T *>(name) : nullptr)
        return found;
    return StandIn<T>("no " + std::string(T::staticMetaObject.className()) + " named " + name.toStdString());
}

// Runs `act` on the modal dialog of type D as soon as it is shown; `*seen`,
// when given, says whether it was.
template <typename D, typename F>
void WhenModalShows(F act, bool *seen = nullptr)
{
    if (seen)
        *seen = false;
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, seen, deadline = QDeadlineTimer(10000), weak = std::weak_ptr<std::function<void()>>(poll)] {
        if (auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget())) {
            if (seen)
                *seen = true;
            act(dialog);
        } else if (!deadline.hasExpired()) {
            if (auto self = weak.lock())
                QTimer::singleShot(5, [self] { (*self)(); });
        }
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

} // namespace kova::test
