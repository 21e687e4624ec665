#pragma once
// A wait that handles every event as it comes. QTest::qWaitFor sleeps 10 ms
// between its turns of the event loop, so that a program under test meets
// bytes that came a few milliseconds apart at once, as one; here it meets
// them as a program running on its own does, each when it comes.
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace kova::test {

// Runs the event loop until `done` holds or `timeoutMs` has passed; whether
// `done` held. The loop may handle more events before it returns (a busy
// machine brings several at once), so a state that lasts only a moment may
// have passed by then: act on it from within `done`.
inline bool WaitLive(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(1);
    bool held = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!held && done()) {
            held = true;
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return held || done();
}

} // namespace kova::test
