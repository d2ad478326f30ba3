#include "core/wall_clock.h"
#include "tests/support/test_dates.h"

#include <gtest/gtest.h>

using namespace QSCore;

// The times a schedule offers are the hours of the day the user is in, as
// the clock shows them, whichever calendar counts the days.
TEST(WallClock, TodayAtAnHourOfTheSameDay)
{
    const struct Case {
        const char* type;
        const char* zone;
        const char* now;
        int hour;
        const char* expected;
    } cases[] = {
        {"gregorian", "Europe/Berlin", "2025-01-15T20:00:00+01:00", 9, "2025-01-15T09:00:00+01:00"},
        {"gregorian", "Europe/Berlin", "2025-01-15T00:30:00+01:00", 23, "2025-01-15T23:00:00+01:00"},
        // Skipped by the spring change: the moment the clocks jump.
        {"gregorian", "Europe/Berlin", "2025-03-30T12:00:00+02:00", 2, "2025-03-30T03:00:00+02:00"},
        // Repeated by the autumn change: the first of the two.
        {"gregorian", "Europe/Berlin", "2025-10-26T12:00:00+01:00", 2, "2025-10-26T02:00:00+02:00"},
        {"persian", "Asia/Tehran", "2025-03-21T12:00:00+03:30", 0, "2025-03-21T00:00:00+03:30"},
        {"no-such-calendar", "Nowhere/Atlantis", "2025-03-15T23:59:00Z", 6, "2025-03-15T06:00:00Z"},
    };
    for (const Case& c : cases) {
        const Calendar calendar{QString::fromLatin1(c.type), QString::fromLatin1(c.zone)};
        EXPECT_EQ(WallClock::todayAt(c.hour, at(c.now), calendar), at(c.expected)) << c.type << " " << c.zone << " " << c.now;
    }
}
