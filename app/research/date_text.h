#pragma once

#include "core/date.h"
#include "core/calendar.h"

#include <QString>
#include <QStringList>

namespace Quillstar {

// Dates and times as the user reads them: in the locale's styles, in the
// calendar system and time zone the caller passes (the user's current one on
// screen, a fixed one in tests).
namespace DateText {

// The locale's abbreviated date style without a time ("Dec 16, 2026").
QString abbreviatedDate(QSCore::Date date, const QSCore::Calendar& calendar);
// The abbreviated date style followed by the shortened time style.
QString abbreviatedDateTime(QSCore::Date date, const QSCore::Calendar& calendar);
// The shortened time style without a date ("9:00 AM").
QString shortTime(QSCore::Date date, const QSCore::Calendar& calendar);
// The short weekday symbols of the calendar, Sunday first (weekday number − 1).
QStringList shortWeekdaySymbols(const QSCore::Calendar& calendar);
// The day of `now` at `hour`:00:00; a skipped hour moves to the next existing
// time, a repeated one takes the first.
QSCore::Date todayAt(int hour, QSCore::Date now, const QSCore::Calendar& calendar);
// The user's calendar system and time zone now.
QSCore::Calendar currentCalendar();

// The same styles in the user's own locale (the "C" locale writing as
// American English does), time zone and calendar, for dates on screen that
// need no calendar passed in.

// The abbreviated month and the day: "Mar 2".
QString monthDay(QSCore::Date date);
// The abbreviated date style: "Mar 2, 2025".
QString abbreviated(QSCore::Date date);
// The abbreviated date with the short time: "Mar 2, 2025, 9:41 AM".
QString abbreviatedWithTime(QSCore::Date date);
// A plan week as "Mar 2 – Mar 8": its first moment and its last (the end less one second).
QString weekRange(QSCore::Date start, QSCore::Date end);

} // namespace DateText

} // namespace Quillstar
