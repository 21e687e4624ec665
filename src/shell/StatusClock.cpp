/*
 * Turns a date or a time of day into fixed-width text with zero-padded numbers, regardless of
 * locale.
 */
#include "shell/StatusClock.h"

namespace kova {

namespace {
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
} // namespace

QString FormatStatusDate(const QDate &date)
{
    // Adding 100 before the second remainder keeps negative years within 0 to 99: -1 gives 99.
    return twoDigits(date.month()) + QLatin1Char('/') + twoDigits(date.day()) + QLatin1Char('/') +
           twoDigits((date.year() % 100 + 100) % 100);
}

QString FormatStatusTime(const QTime &time)
{
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return twoDigits(hour12) + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(':') +
           twoDigits(time.second()) + (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

} // namespace kova
