/*
 * Answers the system's local time, or the moment set by hand while one is held.
 */
#include "platform/WallClock.h"

#include <optional>

namespace kova::WallClock {

namespace {

// Empty while the system's clock is in use.
std::optional<QDateTime> &manual()
{
    static std::optional<QDateTime> when;
    return when;
}

} // namespace

QDateTime now() { return manual() ? *manual() : QDateTime::currentDateTime(); }
void setManual(const QDateTime &when) { manual() = when; }
void reset() { manual().reset(); }

} // namespace kova::WallClock
