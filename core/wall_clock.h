#pragma once

#include "core/calendar.h"
#include "core/date.h"

#include <optional>

// Wall-clock arithmetic in a calendar and time zone, as ICU computes it: the
// months and clock times a user sees. The calendar is the one every schedule
// of the library counts in.
namespace QSCore::WallClock {

// The first instant of the month that holds the date; the date itself when
// the calendar cannot tell.
Date startOfMonth(Date date, const Calendar& calendar);

// The first moment strictly after `after` at which the clock shows
// hour:minute:00. Where that time is skipped on a day, the moment the clocks
// jump; where it happens twice, the first. Nothing for an hour or minute no
// clock shows.
std::optional<Date> next(Date after, int hour, int minute, const Calendar& calendar);

// The day of `now` at `hour`:00:00; a skipped hour moves to the next existing
// time, a repeated one takes the first.
Date todayAt(int hour, Date now, const Calendar& calendar);

} // namespace QSCore::WallClock
