#pragma once

#include "core/date.h"

#include <QString>
#include <optional>

namespace QSCore {

// A calendar system in one time zone, as ICU names them: the calendars that
// turn instants into the wall-clock times and months a user sees. An unknown
// zone counts as UTC, an unknown calendar type as Gregorian.
struct ZonedCalendar {
    QString type = QStringLiteral("gregorian"); // "gregorian", "persian", …
    QString timeZoneID = QStringLiteral("UTC");  // "Europe/Berlin"

    // The first instant of the month that holds the date; the date itself
    // when the calendar cannot tell.
    Date startOfMonth(Date date) const;

    // The first moment strictly after `after` at which the clock shows
    // hour:minute:00. Where that time is skipped on a day, the moment the
    // clocks jump; where it happens twice, the first. Nothing for an hour or
    // minute no clock shows.
    std::optional<Date> nextWallTime(Date after, int hour, int minute) const;

    bool operator==(const ZonedCalendar&) const = default;
};

} // namespace QSCore
