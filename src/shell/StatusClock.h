#pragma once
// The texts of the status bar's date and clock panels.
#include <QDate>
#include <QString>
#include <QTime>

namespace kova {

// Month, day and year less 2000, two digits each: 08/14/11.
QString FormatStatusDate(const QDate &date);

// A 12-hour clock with two-digit numbers: 00:05:09 reads 12:05:09 AM,
// 12:30:00 reads 12:30:00 PM, 23:59:59 reads 11:59:59 PM.
QString FormatStatusTime(const QTime &time);

} // namespace kova
