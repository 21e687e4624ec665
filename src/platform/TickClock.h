#pragma once
// Milliseconds for rules that measure the time between two user actions (the
// tree view's double-click rule). The time comes from a monotonic clock that
// started with the program, so it never runs backwards, jumps with the wall
// clock or wraps round.
//
// Tests set the time by hand instead of waiting: setManual(ms) makes now()
// answer ms until the next setManual or reset().
#include <QtGlobal>

namespace kova::TickClock {

qint64 now();
void setManual(qint64 ms);
void reset(); // back to the monotonic clock

} // namespace kova::TickClock
