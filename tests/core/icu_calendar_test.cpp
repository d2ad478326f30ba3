/*
 * Exercises the IcuCalendar helpers. make builds an ICU calendar for a calendar type and zone
 * name, set and setTimeOfDay place a wall-clock time, and fromUDate and toUDate convert between
 * ICU's UDate and Date. Each result is compared with an instant that at() parses from ISO text
 * with an offset. The cases cover a daylight-saving gap and overlap, a non-Gregorian calendar, and
 * unknown names, which must still yield a usable calendar.
 */
#include "core/icu_calendar.h"
#include "tests/support/test_dates.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace QSCore;

// Wall-clock times resolve the same way wherever a calendar is made.
TEST(IcuCalendar, WallTimesInTheCalendarAndZoneGiven)
{
    // Each case pairs a calendar type, a zone and wall-clock fields with the instant they must
    // resolve to.
    const struct Case {
        const char* type;
        const char* zone;
        int32_t year, month, day, hour, minute; // month counted from 1
        const char* instant;
    } cases[] = {
        {"gregorian", "Europe/Berlin", 2025, 1, 15, 9, 30, "2025-01-15T09:30:00+01:00"},
        // Skipped by the spring change: the moment the clocks jump.
        {"gregorian", "Europe/Berlin", 2025, 3, 30, 2, 30, "2025-03-30T03:00:00+02:00"},
        // Repeated by the autumn change: the first of the two.
        {"gregorian", "Europe/Berlin", 2025, 10, 26, 2, 30, "2025-10-26T02:30:00+02:00"},
        {"persian", "Asia/Tehran", 1404, 1, 1, 0, 0, "2025-03-21T00:00:00+03:30"},
        {"no-such-calendar", "Nowhere/Atlantis", 2025, 3, 15, 12, 0, "2025-03-15T12:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.zone + " " + c.instant);
        // Unknown type and zone names must not make make() fail. The last case expects them to
        // resolve as Gregorian in UTC.
        const auto calendar = IcuCalendar::make(QString::fromLatin1(c.type), QString::fromLatin1(c.zone));
        ASSERT_TRUE(calendar);
        calendar->clear();
        // ICU months count from 0, hence c.month - 1. clear() runs first so that no field of the
        // calendar's current time takes part in the resolution.
        calendar->set(c.year, c.month - 1, c.day);
        const std::optional<UDate> time = IcuCalendar::setTimeOfDay(*calendar, c.hour, c.minute);
        ASSERT_TRUE(time);
        EXPECT_EQ(IcuCalendar::fromUDate(*time), at(c.instant));
    }
}

TEST(IcuCalendar, StartOfMonthAndMilliseconds)
{
    const auto calendar = IcuCalendar::make(u"gregorian", u"America/New_York");
    ASSERT_TRUE(calendar);
    UErrorCode status = U_ZERO_ERROR;
    // setTime reports failure only through the status out-parameter, so status is checked before
    // the calendar is used further.
    calendar->setTime(IcuCalendar::toUDate(at("2025-03-31T23:59:59-04:00")), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // The input carries New York's -04:00 daylight offset, but the first of March falls under
    // -05:00. This checks that the offset is taken for the new instant rather than kept from the
    // old one.
    EXPECT_EQ(IcuCalendar::fromUDate(*IcuCalendar::setStartOfMonth(*calendar)), at("2025-03-01T00:00:00-05:00"));

    const Date fraction{757382400.125};
    // 0.125 s is 125 ms exactly, so the millisecond-based UDate round trip can be required to give
    // back an equal Date.
    EXPECT_EQ(IcuCalendar::fromUDate(IcuCalendar::toUDate(fraction)), fraction);
}
