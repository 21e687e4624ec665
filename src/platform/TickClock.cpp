/*
 * Answers the milliseconds since the clock was first used, or the time set by hand while one is
 * held.
 */
#include "platform/TickClock.h"

#include <QElapsedTimer>
#include <optional>

namespace kova::TickClock {

namespace {

struct ClockState {
    QElapsedTimer timer;
    std::optional<qint64> manual;
};

ClockState &state()
{
    static ClockState s;
    // The first call of any function here starts the timer.
    if (!s.timer.isValid())
        s.timer.start();
    return s;
}

} // namespace

qint64 now()
{
    ClockState &s = state();
    return s.manual ? *s.manual : s.timer.elapsed();
}

void setManual(qint64 ms) { state().manual = ms; }
void reset() { state().manual.reset(); }

} // namespace kova::TickClock
