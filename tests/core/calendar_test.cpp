#include "core/calendar.h"
#include "tests/support/test_dates.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

struct MonthCase {
    const char* calendar;
    const char* zone;
    const char* date;
    const char* start;
    const char* end;
};

TEST(Calendar, MonthsTurnAtTheUsersMidnightInTheUsersCalendar)
{
    const MonthCase cases[] = {
        {"gregorian", "UTC", "2025-03-15T12:00:00Z", "2025-03-01T00:00:00Z", "2025-04-01T00:00:00Z"},
        {"gregorian", "UTC", "2025-03-01T00:00:00Z", "2025-03-01T00:00:00Z", "2025-04-01T00:00:00Z"},
        {"gregorian", "UTC", "2024-02-29T23:59:59Z", "2024-02-01T00:00:00Z", "2024-03-01T00:00:00Z"},
        {"gregorian", "UTC", "2024-12-31T23:59:59Z", "2024-12-01T00:00:00Z", "2025-01-01T00:00:00Z"},
        // Berlin: winter time at the start of March, summer time at its end.
        {"gregorian", "Europe/Berlin", "2025-03-15T12:00:00Z", "2025-03-01T00:00:00+01:00",
         "2025-04-01T00:00:00+02:00"},
        {"gregorian", "Pacific/Kiritimati", "2025-03-31T12:00:00Z", "2025-04-01T00:00:00+14:00",
         "2025-05-01T00:00:00+14:00"},
        // Paraguay skipped midnight on 1 October 2017: the month began at 01:00 summer time.
        {"gregorian", "America/Asuncion", "2017-10-15T12:00:00Z", "2017-10-01T01:00:00-03:00",
         "2017-11-01T00:00:00-03:00"},
        {"gregorian", "America/Asuncion", "2017-09-30T23:30:00-04:00", "2017-09-01T00:00:00-04:00",
         "2017-10-01T01:00:00-03:00"},
        // Cuba had midnight twice on 1 November 2020: the month began at the first.
        {"gregorian", "America/Havana", "2020-11-01T00:30:00-04:00", "2020-11-01T00:00:00-04:00",
         "2020-12-01T00:00:00-05:00"},
        {"gregorian", "America/Havana", "2020-11-01T00:30:00-05:00", "2020-11-01T00:00:00-04:00",
         "2020-12-01T00:00:00-05:00"},
        {"gregorian", "America/Havana", "2020-10-31T23:59:00-04:00", "2020-10-01T00:00:00-04:00",
         "2020-11-01T00:00:00-04:00"},
        // Persian months: Farvardin 1404 began on 21 March 2025.
        {"persian", "Asia/Tehran", "2025-03-25T12:00:00+03:30", "2025-03-21T00:00:00+03:30",
         "2025-04-21T00:00:00+03:30"},
        {"persian", "Asia/Tehran", "2025-03-20T12:00:00+03:30", "2025-02-19T00:00:00+03:30",
         "2025-03-21T00:00:00+03:30"},
        // An unknown calendar counts as Gregorian, an unknown zone as UTC.
        {"no-such-calendar", "Nowhere/Atlantis", "2025-03-15T12:00:00Z", "2025-03-01T00:00:00Z",
         "2025-04-01T00:00:00Z"},
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(std::string(c.calendar) + " " + c.zone + " " + c.date);
        const Calendar calendar(QString::fromLatin1(c.calendar), QString::fromLatin1(c.zone));
        const Calendar::Month month = calendar.month(at(c.date));
        EXPECT_EQ(month.start.seconds, at(c.start).seconds);
        EXPECT_EQ(month.end.seconds, at(c.end).seconds);
        EXPECT_TRUE(month.contains(at(c.date)));
        EXPECT_FALSE(month.contains(month.end));
    }
}

TEST(Calendar, CurrentNamesACalendarAndAZone)
{
    const Calendar current = Calendar::current();
    EXPECT_FALSE(current.type.isEmpty());
    EXPECT_FALSE(current.timeZoneID.isEmpty());
}

} // namespace
