/*
 * Tests RunSchedule, a weekly slot made of weekdays plus an hour of the wall clock in a calendar's
 * zone. latestOccurrence finds the slot at or before a date and nextOccurrence the slot strictly
 * after it; invalid days or hours give none. isDue combines the enabled flag, the confirmation and
 * the last start time against the latest slot. proposed builds the default schedule from a product
 * id, and the JSON form is checked.
 */
#include "core/json_codec.h"
#include "domain/run_schedule.h"
#include "tests/support/test_dates.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

Calendar zone(const char* id)
{
    // A Gregorian calendar in the given zone.
    return {QStringLiteral("gregorian"), QString::fromLatin1(id)};
}

RunSchedule schedule(QList<qint64> weekdays, qint64 hour, std::optional<Date> confirmedAt = std::nullopt)
{
    // A fixed product id, up to 5 recommendations, enabled, and confirmedAt unset unless passed.
    return {QUuid(QStringLiteral("{5B0E8F3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B}")), std::move(weekdays), hour, 5, true,
            confirmedAt};
}

std::string text(const std::optional<Date>& date)
{
    // Shown as UTC ISO text so that mismatches print readable instants, or "none" when absent.
    return date ? date->toDateTime().toUTC().toString(Qt::ISODate).toStdString() : "none";
}

// Slots are wall-clock hours: across a daylight-saving change the hour stays,
// a skipped hour moves to the first time after the gap, a repeated hour takes
// its first occurrence.
TEST(RunSchedule, SlotsFollowTheWallClockAcrossDaylightSavingChanges)
{
    // Weekdays run from 1 for Sunday to 7 for Saturday, as the dates show: Sunday 30 March uses
    // {1} and Monday 5 May uses {2}.
    const struct Case {
        const char* name;
        const char* zone;
        QList<qint64> weekdays;
        qint64 hour;
        const char* date;
        const char* latest; // nullptr for none
        const char* next;
    } cases[] = {
        // Berlin springs forward on Sunday 2025-03-30 at 02:00 to 03:00.
        {"berlinGap", "Europe/Berlin", {1}, 2, "2025-03-30T12:00:00+02:00", "2025-03-30T03:00:00+02:00",
         "2025-04-06T02:00:00+02:00"},
        {"berlinGapBeforeIt", "Europe/Berlin", {1}, 2, "2025-03-30T00:30:00+01:00", "2025-03-23T02:00:00+01:00",
         "2025-03-30T03:00:00+02:00"},
        // Berlin falls back on Sunday 2025-10-26: 02:00-03:00 happens twice.
        {"berlinRepeat", "Europe/Berlin", {1}, 2, "2025-10-26T02:30:00+01:00", "2025-10-26T02:00:00+02:00",
         "2025-11-02T02:00:00+01:00"},
        // The week across the change is an hour short, the slot keeps its hour.
        {"berlinMondayAfterChange", "Europe/Berlin", {2}, 9, "2025-03-31T08:30:00+02:00",
         "2025-03-24T09:00:00+01:00", "2025-03-31T09:00:00+02:00"},
        {"berlinMondayAtSlot", "Europe/Berlin", {2}, 9, "2025-03-31T09:00:00+02:00", "2025-03-31T09:00:00+02:00",
         "2025-04-07T09:00:00+02:00"},
        // New York springs forward on Sunday 2025-03-09 at 02:00 to 03:00.
        {"newYorkGap", "America/New_York", {1}, 2, "2025-03-09T23:00:00-04:00", "2025-03-09T03:00:00-04:00",
         "2025-03-16T02:00:00-04:00"},
        // New York falls back on Sunday 2025-11-02: 01:00-02:00 happens twice.
        {"newYorkRepeat", "America/New_York", {1}, 1, "2025-11-02T01:30:00-05:00", "2025-11-02T01:00:00-04:00",
         "2025-11-09T01:00:00-05:00"},
        {"newYorkRepeatBetween", "America/New_York", {1}, 1, "2025-11-02T01:30:00-04:00", "2025-11-02T01:00:00-04:00",
         "2025-11-09T01:00:00-05:00"},
        // Plain weeks, exact boundaries: a slot equal to the date is the latest, not the next.
        {"mondayAtNine", "UTC", {2}, 9, "2025-05-05T09:00:00Z", "2025-05-05T09:00:00Z", "2025-05-12T09:00:00Z"},
        {"mondayBeforeNine", "UTC", {2}, 9, "2025-05-05T08:59:00Z", "2025-04-28T09:00:00Z", "2025-05-05T09:00:00Z"},
        {"mondayJustBeforeNine", "UTC", {2}, 9, "2025-05-05T08:59:59.999Z", "2025-04-28T09:00:00Z",
         "2025-05-05T09:00:00Z"},
        {"tuesday", "UTC", {2}, 9, "2025-05-06T12:00:00Z", "2025-05-05T09:00:00Z", "2025-05-12T09:00:00Z"},
        {"daysInAnyOrderWithRepeats", "UTC", {6, 2, 6}, 9, "2025-05-06T12:00:00Z", "2025-05-05T09:00:00Z",
         "2025-05-09T09:00:00Z"},
        {"midnightIsTheDaysStart", "UTC", {2}, 0, "2025-05-05T00:00:00Z", "2025-05-05T00:00:00Z",
         "2025-05-12T00:00:00Z"},
        {"emptyWeekdays", "UTC", {}, 9, "2025-05-06T12:00:00Z", nullptr, nullptr},
        {"weekdaysOutsideTheWeek", "UTC", {0, 8, -1}, 9, "2025-05-06T12:00:00Z", nullptr, nullptr},
        {"hourBelowZero", "UTC", {1, 2, 3, 4, 5, 6, 7}, -1, "2025-05-06T12:00:00Z", nullptr, nullptr},
        {"hour24", "UTC", {1, 2, 3, 4, 5, 6, 7}, 24, "2025-05-06T12:00:00Z", nullptr, nullptr},
        {"hugeHour", "UTC", {1, 2, 3, 4, 5, 6, 7}, 9223372036854775807LL, "2025-05-06T12:00:00Z", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunSchedule s = schedule(c.weekdays, c.hour);
        const Date date = at(c.date);
        EXPECT_EQ(text(s.latestOccurrence(date, zone(c.zone))),
                  c.latest ? text(at(c.latest)) : std::string("none"));
        EXPECT_EQ(text(s.nextOccurrence(date, zone(c.zone))), c.next ? text(at(c.next)) : std::string("none"));
    }
}

TEST(RunSchedule, DueOnlyWhenSwitchedOnConfirmedAndNotStartedSinceTheLatestSlot)
{
    const Date slot = at("2025-05-05T09:00:00Z");
    const Date now = at("2025-05-06T12:00:00Z");
    const struct Case {
        const char* name;
        bool enabled;
        std::optional<Date> confirmedAt;
        std::optional<Date> lastStart;
        bool due;
    } cases[] = {
        {"confirmedAtTheSlot", true, slot, std::nullopt, false},
        {"confirmedASecondEarlier", true, slot.addingSeconds(-1), std::nullopt, true},
        {"unconfirmed", true, std::nullopt, std::nullopt, false},
        {"switchedOff", false, slot.addingSeconds(-3600), std::nullopt, false},
        {"startedAtTheSlot", true, slot.addingSeconds(-3600), slot, false},
        {"startedBeforeTheSlot", true, slot.addingSeconds(-3600), slot.addingSeconds(-1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSchedule s = schedule({2}, 9, c.confirmedAt);
        s.isEnabled = c.enabled;
        EXPECT_EQ(s.isDue(now, c.lastStart, zone("UTC")), c.due);
    }
}

TEST(RunSchedule, ProposedScheduleIsAStableWeekdayAtSixAndNotYetDue)
{
    const RunSchedule zero = RunSchedule::proposed(QUuid());
    // A proposed schedule is hour 6, 5 recommendations and enabled, but unconfirmed.
    EXPECT_EQ(zero, (RunSchedule{QUuid(), {2}, 6, 5, true, std::nullopt}));
    EXPECT_EQ(RunSchedule::proposed(QUuid(QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}"))).weekdays,
              QList<qint64>{2});
    // 0x01 + 0x02 + 0x03 = 6 → 6 mod 5 + 2 = 3 (Tuesday).
    EXPECT_EQ(RunSchedule::proposed(QUuid(QStringLiteral("{01020300-0000-0000-0000-000000000000}"))).weekdays,
              QList<qint64>{3});
    // Because it is unconfirmed, it is never due, even years later.
    EXPECT_FALSE(zero.isDue(at("2030-01-07T12:00:00Z"), std::nullopt, zone("UTC")));
}

TEST(RunSchedule, JsonFormLeavesOutAnUnsetConfirmationAndNeedsEveryOtherKey)
{
    // The quarter second checks that fractional seconds survive a round trip.
    const RunSchedule s = schedule({2, 4}, 9, Date{757382400.25});
    EXPECT_EQ(Json::decode<RunSchedule>(Json::encode(s)), s);
    RunSchedule unconfirmed = s;
    unconfirmed.confirmedAt.reset();
    EXPECT_FALSE(Json::encode(unconfirmed).contains("confirmedAt"));
    EXPECT_EQ(Json::decode<RunSchedule>(Json::encode(unconfirmed)), unconfirmed);
    // This object lacks only hour, and decoding throws.
    EXPECT_THROW(Json::decode<RunSchedule>(R"({"productID":"5B0E8F3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B","weekdays":[2],)"
                                           R"("maxRecommendations":5,"isEnabled":true})"),
                 Json::DecodeError);
    // A copy hashes the same as the original with the same seed.
    EXPECT_EQ(qHash(s, 0), qHash(RunSchedule(s), 0));
}

} // namespace
