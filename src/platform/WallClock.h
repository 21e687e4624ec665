#pragma once
// The date and time of day that the program prints (the headers of the
// report and of the tuning printout): the system's local time, read once for
// a header so that its date and its time belong to one moment.
//
// Tests set the time by hand: setManual(when) makes now() answer `when` until
// the next setManual or reset().
#include <QDateTime>

namespace kova::WallClock {

QDateTime now();
void setManual(const QDateTime &when);
void reset(); // back to the system's clock

} // namespace kova::WallClock
