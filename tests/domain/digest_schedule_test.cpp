/*
 * Tests the weekly digest schedule, whose weekday and hour are read as wall-clock time in the
 * calendar's zone: whether a digest is due, when the next slot comes, and the JSON form. make
 * takes the weekday, the hour, the enabled flag and an optional confirmation time. isDue takes the
 * latest slot at or before now. The schedule must be enabled, confirmed before that slot, and
 * nothing may have been written after the slot.
 */
#include "domain/digest_schedule.h"
#include "tests/support/record_json.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

const Calendar berlin{QStringLiteral("gregorian"), QStringLiteral("Europe/Berlin")};

// A wall-clock time in Berlin; 2 June 2025 is a Monday.
Date berlinTime(int month, int day, int hour, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(2025, month, day), QTime(hour, minute), QTimeZone("Europe/Berlin")));
}

// Builds UTC instants, used where an expected time falls across a clock change.
Date utc(int month, int day, int hour)
{
    return Date::fromDateTime(QDateTime(QDate(2025, month, day), QTime(hour, 0), Qt::UTC));
}

} // namespace

TEST(DigestSchedule, IsDue)
{
    const Date mondaySlot = berlinTime(6, 2, 9);
    struct Case {
        const char* name;
        DigestSchedule schedule;
        Date now;
        std::optional<Date> lastWrittenAt;
        bool due;
    };
    // Weekday 2 is Monday here, so each slot is Monday 9:00 in Berlin. At 8:59 on 2 June the
    // latest slot is 26 May, before the 30 May confirmation, so nothing is due; at 9:00 the new
    // slot counts. Weekdays 0 and 8 have no slot and are never due.
    const Case cases[] = {
        {"disabled", DigestSchedule::make(2, 9, false, Date{0}), berlinTime(6, 3, 12), std::nullopt, false},
        {"unconfirmed", DigestSchedule::make(2, 9, true, std::nullopt), berlinTime(6, 3, 12), std::nullopt, false},
        {"confirmed before the slot, nothing written", DigestSchedule::make(2, 9, true, berlinTime(5, 30, 8)),
         berlinTime(6, 3, 12), std::nullopt, true},
        {"now exactly at the slot", DigestSchedule::make(2, 9, true, berlinTime(5, 30, 8)), mondaySlot, std::nullopt,
         true},
        {"a minute before the slot: last week's slot predates the confirmation",
         DigestSchedule::make(2, 9, true, berlinTime(5, 30, 8)), berlinTime(6, 2, 8, 59), std::nullopt, false},
        {"confirmed after this week's slot", DigestSchedule::make(2, 9, true, berlinTime(6, 2, 10)),
         berlinTime(6, 5, 12), std::nullopt, false},
        {"confirmed after last week's slot, next week's has come",
         DigestSchedule::make(2, 9, true, berlinTime(6, 2, 10)), berlinTime(6, 9, 9), std::nullopt, true},
        {"written after the slot", DigestSchedule::make(2, 9, true, berlinTime(5, 1, 8)), berlinTime(6, 4, 12),
         berlinTime(6, 2, 9, 30), false},
        {"written before the slot", DigestSchedule::make(2, 9, true, berlinTime(5, 1, 8)), berlinTime(6, 4, 12),
         berlinTime(5, 26, 9, 30), true},
        {"weekday 0 never has a slot", DigestSchedule::make(0, 9, true, Date{0}), berlinTime(6, 4, 12), std::nullopt,
         false},
        {"weekday 8 never has a slot", DigestSchedule::make(8, 9, true, Date{0}), berlinTime(6, 4, 12), std::nullopt,
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.schedule.isDue(c.now, c.lastWrittenAt, berlin), c.due) << c.name;
}

TEST(DigestSchedule, NextOccurrence)
{
    struct Case {
        const char* name;
        DigestSchedule schedule;
        Calendar calendar;
        Date after;
        std::optional<Date> next;
    };
    const Calendar newYork{QStringLiteral("gregorian"), QStringLiteral("America/New_York")};
    // The next slot is strictly after the given time, and is given even for a disabled or
    // unconfirmed schedule. 29 March 2025 is a Saturday, so weekday 1 falls on Sunday 30 March. In
    // Berlin 2:00 is skipped and becomes 3:00 summer time, which is 01:00 UTC, while New York is
    // already on summer time and 2:00 there is 06:00 UTC. Weekday 9 gives no slot.
    const Case cases[] = {
        {"at the slot: a week later", DigestSchedule::make(2, 9, true, Date{0}), berlin, berlinTime(6, 2, 9),
         berlinTime(6, 9, 9)},
        {"before the hour: the same day", DigestSchedule::make(2, 9, true, Date{0}), berlin, berlinTime(6, 2, 8),
         berlinTime(6, 2, 9)},
        {"disabled and unconfirmed still answer", DigestSchedule::make(5, 18, false, std::nullopt), berlin,
         berlinTime(6, 2, 8), berlinTime(6, 5, 18)},
        {"the skipped 2 o'clock becomes 3", DigestSchedule::make(1, 2, true, Date{0}), berlin, utc(3, 29, 12),
         utc(3, 30, 1)},
        {"the same rule in another zone", DigestSchedule::make(1, 2, true, Date{0}), newYork, utc(3, 29, 12),
         utc(3, 30, 6)},
        {"no weekday", DigestSchedule::make(9, 2, true, Date{0}), berlin, utc(3, 29, 12), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.schedule.nextOccurrence(c.after, c.calendar), c.next) << c.name;

    // runSchedule puts the weekday into a one-item list, carries the hour, the flag and the
    // confirmation, and leaves the product id null.
    const RunSchedule run = DigestSchedule::make(3, 7, true, Date{4}).runSchedule();
    EXPECT_EQ(run, (RunSchedule{QUuid(), {3}, 7, 5, true, Date{4}}));
    EXPECT_EQ(run.productID.toString(QUuid::WithoutBraces), QStringLiteral("00000000-0000-0000-0000-000000000000"));
}

TEST(DigestSchedule, SingleRecordKeepsItsStoredId)
{
    // Without a confirmation time the object holds only hour, id, isEnabled and weekday, so an
    // absent confirmation is left out. A stored id other than 1 survives decoding, hour is
    // required, and a fractional weekday throws.
    const DigestSchedule made = DigestSchedule::make(3, 8, true, std::nullopt);
    EXPECT_EQ(made.id, 1);
    const QJsonObject object = jsonObject(made);
    EXPECT_EQ(object.keys(), (QStringList{"hour", "id", "isEnabled", "weekday"}));
    EXPECT_EQ(fromObject<DigestSchedule>(object), made);
    EXPECT_EQ(fromObject<DigestSchedule>(with(object, "id", 5)).id, 5);
    EXPECT_THROW(fromObject<DigestSchedule>(without(object, "hour")), Json::DecodeError);
    EXPECT_THROW(fromObject<DigestSchedule>(with(object, "weekday", 2.5)), Json::DecodeError);
    const DigestSchedule confirmed = DigestSchedule::make(3, 8, true, Date{4});
    EXPECT_EQ(Json::decode<DigestSchedule>(Json::encode(confirmed)), confirmed);
}
