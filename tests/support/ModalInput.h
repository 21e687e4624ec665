#pragma once
// Windows the program shows on its own, and input for a modal dialog that a
// command shows later, after exchanges that take a while: the dialog is
// looked for on the event loop every few milliseconds, for ten seconds at the
// most.
#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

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
