#pragma once

#include "core/calendar.h"
#include "core/date.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

// Dates, numbers and lists written the way people read them, with ICU where
// Qt has no matching form: the abbreviated date style, the percent and list
// styles, calendar systems other than the Gregorian. Wherever a Qt locale
// names the language, Qt's "C" locale writes as American English does.
namespace QSCore::LocaleText {

// Dates and times in the styles of the user's locale (as ICU takes it from
// the environment), in the calendar system and time zone the caller passes:
// the user's current one on screen, a fixed one in tests.

// The locale's abbreviated date style without a time ("Dec 16, 2026").
QString abbreviatedDate(Date date, const Calendar& calendar);
// The abbreviated date style followed by the shortened time style.
QString abbreviatedDateTime(Date date, const Calendar& calendar);
// The shortened time style without a date ("9:00 AM").
QString shortTime(Date date, const Calendar& calendar);
// The short weekday symbols of the calendar, Sunday first (weekday number − 1).
QStringList shortWeekdaySymbols(const Calendar& calendar);

// The same styles in the user's own locale (Qt's default one), time zone and
// calendar, for dates on screen that need no calendar passed in.

// The abbreviated month and the day: "Mar 2".
QString monthDay(Date date);
// The abbreviated date style: "Mar 2, 2025".
QString abbreviated(Date date);
// The abbreviated date with the short time: "Mar 2, 2025, 9:41 AM".
QString abbreviatedWithTime(Date date);
// A plan week as "Mar 2 – Mar 8": its first moment and its last (the end less one second).
QString weekRange(Date start, Date end);

// Values in the locale the caller passes.

// Month abbreviation, day and year in the locale's order and calendar
// ("Jan 5, 2025", "5. Jan. 2025"), the day as it is in `timeZone`.
QString date(Date date, const QLocale& locale, const QTimeZone& timeZone);
// The form of `date` as a Qt date format ("MMM d, yyyy", "d. MMM yyyy"), for
// date fields that show a day the way the lines beside them write it.
QString dateFieldFormat(const QLocale& locale);
// Grouped, at most three fraction digits ("1,234.5", "1.234,5").
QString number(double value, const QLocale& locale);
// Rounded to a whole percent ("45%", "45 %").
QString percent(double fraction, const QLocale& locale);
// "a, b, and c" / "a, b und c".
QString list(const QStringList& items, const QLocale& locale);

} // namespace QSCore::LocaleText
