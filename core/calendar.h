#pragma once

#include "core/date.h"

#include <QString>

namespace QSCore {

// The calendar system and time zone that wall-clock time is counted in:
// schedule slots, monthly budgets, clock times in messages, dates on screen.
// People count months in the calendar system of their locale (Gregorian for
// most, Persian, Hebrew, Islamic … for others) and in their computer's time
// zone, so a monthly budget starts afresh when the user's own month turns,
// not at midnight UTC.
struct Calendar {
    // An ICU calendar type ("gregorian", "persian", "hebrew",
    // "islamic-umalqura", …) and a time zone id ("Europe/Berlin"). An unknown
    // type counts as Gregorian, an unknown zone as UTC. Weekday numbers are
    // 1 = Sunday … 7 = Saturday in every calendar.
    QString type = QStringLiteral("gregorian");
    QString timeZoneID = QStringLiteral("UTC");

    // The user's calendar and time zone now.
    static Calendar current();

    // One month: from its first instant up to the first instant of the next.
    struct Month {
        Date start;
        Date end;

        bool contains(Date date) const { return start <= date && date < end; }
        bool operator==(const Month&) const = default;
    };

    // The month that holds the date.
    Month month(Date date) const;

    bool operator==(const Calendar&) const = default;
};

} // namespace QSCore
