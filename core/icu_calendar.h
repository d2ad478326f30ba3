#pragma once

#include "core/date.h"

#include <QStringView>

#include <unicode/calendar.h>

#include <memory>
#include <optional>

// The one way the system makes the ICU calendars it counts wall-clock time
// in: schedules, monthly budgets, clock times in messages.
namespace QSCore::IcuCalendar {

// A calendar of an ICU calendar type ("gregorian", "persian", "hebrew", …)
// in a time zone ("Europe/Berlin"). An unknown type counts as Gregorian, an
// unknown zone as UTC. A wall-clock time skipped by a daylight-saving jump
// resolves to the first time after the gap; one that happens twice, to the
// first of the two. Nothing only when ICU cannot make a calendar at all.
std::unique_ptr<icu::Calendar> make(QStringView type, QStringView timeZoneID);

inline UDate toUDate(Date date)
{
    return date.unixSeconds() * 1000.0;
}

inline Date fromUDate(UDate milliseconds)
{
    return Date::fromUnixSeconds(milliseconds / 1000.0);
}

// Moves the calendar to hour:minute:00 of its current day and gives that
// instant; nothing when the calendar cannot give it.
std::optional<UDate> setTimeOfDay(icu::Calendar& calendar, int32_t hour, int32_t minute = 0);

// Moves the calendar to the first instant of its current month and gives it.
std::optional<UDate> setStartOfMonth(icu::Calendar& calendar);

} // namespace QSCore::IcuCalendar
