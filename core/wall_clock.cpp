/*
 * Turns instants into wall-clock positions with a calendar built on each call from the Calendar's
 * type and zone, then back into Dates; each function gives back its input, or nothing, when the
 * calendar cannot be made or ICU reports a failure.
 */
#include "wall_clock.h"

#include "core/icu_calendar.h"

#include <cmath>

namespace QSCore::WallClock {

using IcuCalendar::fromUDate;
using IcuCalendar::toUDate;

Date startOfMonth(Date date, const Calendar& calendarKind)
{
    const auto calendar = IcuCalendar::make(calendarKind.type, calendarKind.timeZoneID);
    // A non-finite seconds value comes back unconverted.
    if (!calendar || !std::isfinite(date.seconds))
        return date;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(date), status);
    if (U_FAILURE(status))
        return date;
    const std::optional<UDate> start = IcuCalendar::setStartOfMonth(*calendar);
    return start ? fromUDate(*start) : date;
}

std::optional<Date> next(Date after, int hour, int minute, const Calendar& calendarKind)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || !std::isfinite(after.seconds))
        return std::nullopt;
    const auto calendar = IcuCalendar::make(calendarKind.type, calendarKind.timeZoneID);
    if (!calendar)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const UDate start = toUDate(after);
    calendar->setTime(start, status);
    // Only the date of `after` is kept; each candidate below is rebuilt from it with the requested
    // clock time.
    const int32_t era = calendar->get(UCAL_ERA, status);
    const int32_t year = calendar->get(UCAL_YEAR, status);
    const int32_t month = calendar->get(UCAL_MONTH, status);
    const int32_t day = calendar->get(UCAL_DATE, status);
    if (U_FAILURE(status))
        return std::nullopt;
    // Today's time may have passed, and tomorrow's may be skipped into the
    // day after; a third day always has it.
    for (int32_t offset = 0; offset < 3; ++offset) {
        // clear() drops every field taken from `after`, milliseconds included, so each candidate
        // lands exactly on hh:mm:00; the era has to be set again after it.
        calendar->clear();
        calendar->set(UCAL_ERA, era);
        // A lenient calendar carries a day past the month's end into the next.
        calendar->set(year, month, day + offset, hour, minute, 0);
        const UDate candidate = calendar->getTime(status);
        if (U_FAILURE(status))
            return std::nullopt;
        // Example: `after` is 10:00 and 09:30 is asked for; today's 09:30 is not later, so
        // tomorrow's 09:30 is returned.
        if (candidate > start)
            return fromUDate(candidate);
    }
    return std::nullopt;
}

Date todayAt(int hour, Date now, const Calendar& calendarKind)
{
    const auto calendar = IcuCalendar::make(calendarKind.type, calendarKind.timeZoneID);
    if (!calendar)
        return now;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(now), status);
    const std::optional<UDate> time = IcuCalendar::setTimeOfDay(*calendar, hour);
    // The status from setTime is only checked here, after setTimeOfDay, so a failed setTime also
    // gives back `now`.
    return U_SUCCESS(status) && time ? fromUDate(*time) : now;
}

} // namespace QSCore::WallClock
