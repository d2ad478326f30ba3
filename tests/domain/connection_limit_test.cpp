/*
 * Tests how a connection's rate-limit message becomes the moment the connection can be used again.
 * ConnectionLimit::estimate reads either a relative wait, such as in 5 mins, or a clock time in
 * the calendar's time zone. When it finds no wait it accepts, it falls back to a fixed wait chosen
 * by the connection mode. It also records the connection id, the message and the moment the limit
 * was hit.
 */
#include "domain/connection_limit.h"
#include "tests/support/test_dates.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Builds an instant from a wall-clock time in a named zone, so expectations can be written as that
// zone's clock shows them.
Date at(const char* zone, int year, int month, int day, int hour, int minute)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(zone)));
}

// Only the id and the mode are set; the mode picks the fallback wait.
AIConnection connection(ConnectionMode mode)
{
    AIConnection c;
    c.id = QStringLiteral("anthropic.plan");
    c.mode = mode;
    return c;
}

} // namespace

TEST(ConnectionLimit, RelativeWaitsAndFixedWaits)
{
    struct Case {
        const char16_t* message;
        double planWait;   // seconds after now, plan connection
        double apiKeyWait; // seconds after now, API-key connection
    };
    // Units may be full, short or plural, in any case, and may follow the number with no space, as
    // in 7secs; within counts like in. When two relative waits appear the first wins, and a
    // relative wait wins over a clock time. Texts with no accepted wait fall back to 3,600 seconds
    // for a plan and 300 for an API key: a decimal count, a 24-hour time, a wait past 366 days, a
    // count too large for an integer, non-ASCII digits or an impossible clock time.
    const Case cases[] = {
        {u"Rate limit reached. Try again in 20 seconds.", 20, 20},
        {u"try again in 5 mins", 300, 300},
        {u"Please retry In 2 Hours", 7'200, 7'200},
        {u"available again in 3 days", 259'200, 259'200},
        {u"in 4 hrs", 14'400, 14'400},
        {u"within 10 minutes", 600, 600},
        {u"in 7secs", 7, 7},
        {u"wait in 10 minutes or until it resets at 3pm", 600, 600},
        {u"try in 2 hours, or in 1 hour with a smaller model", 7'200, 7'200},
        {u"in 366 days", 366 * 86'400.0, 366 * 86'400.0},
        {u"available again in 1.5 hours", 3'600, 300},
        {u"resets at 15:00", 3'600, 300},
        {u"", 3'600, 300},
        {u"retry soon", 3'600, 300},
        // Hostile or absurd numbers never overflow and never hold a connection for ages.
        {u"in 99999999999999999999 days", 3'600, 300},
        {u"in 9223372036854775807 seconds", 3'600, 300},
        {u"in 106751991167301 days", 3'600, 300},
        {u"in 367 days", 3'600, 300},
        {u"in \u0663 minutes", 3'600, 300}, // an Arabic-Indic digit is not a decimal count here
        {u"resets at 3:99pm", 3'600, 300},
        {u"back at 27pm", 3'600, 300},
    };
    // now is 10:00 UTC, and each expected wait counts seconds from it: 5 mins gives 300 and 3 days
    // gives 259,200.
    const Date now = utc(2025, 6, 1, 10, 0);
    const Calendar calendar{.timeZoneID = QStringLiteral("Europe/Berlin")};
    for (const Case& c : cases) {
        const QString message = QString::fromUtf16(c.message);
        const ConnectionLimit plan = ConnectionLimit::estimate(connection(ConnectionMode::plan), message, now, calendar);
        const ConnectionLimit key = ConnectionLimit::estimate(connection(ConnectionMode::apiKey), message, now, calendar);
        EXPECT_EQ(plan.availableAfter.secondsSince(now), c.planWait) << message.toStdString();
        EXPECT_EQ(key.availableAfter.secondsSince(now), c.apiKeyWait) << message.toStdString();
        EXPECT_EQ(plan.hitAt, now);
        EXPECT_EQ(plan.message, message);
        EXPECT_EQ(plan.connectionID, QStringLiteral("anthropic.plan"));
    }
}

TEST(ConnectionLimit, ClockTimesInTheCalendarsZone)
{
    struct Case {
        const char* zone;
        const char16_t* message;
        Date now;
        Date expected;
    };
    // A clock time means the next time the zone's clock shows it after now: 3pm asked at 4pm is
    // the next day, and 12pm asked exactly at noon is also the next day. 12:30 am is just after
    // midnight, and 13 pm is read as 13:00.
    const Case cases[] = {
        {"Europe/Berlin", u"Your limit resets at 3pm", at("Europe/Berlin", 2025, 6, 2, 10, 0),
         at("Europe/Berlin", 2025, 6, 2, 15, 0)},
        {"Europe/Berlin", u"Your limit resets at 3pm", at("Europe/Berlin", 2025, 6, 2, 16, 0),
         at("Europe/Berlin", 2025, 6, 3, 15, 0)},
        {"Asia/Tokyo", u"back at 12:30 am", at("Asia/Tokyo", 2025, 6, 2, 23, 0), at("Asia/Tokyo", 2025, 6, 3, 0, 30)},
        {"Asia/Tokyo", u"until 9:05AM", at("Asia/Tokyo", 2025, 6, 2, 8, 0), at("Asia/Tokyo", 2025, 6, 2, 9, 5)},
        {"America/New_York", u"reset at 7 pm", at("America/New_York", 2025, 6, 2, 18, 59),
         at("America/New_York", 2025, 6, 2, 19, 0)},
        {"America/New_York", u"resets at 12pm", at("America/New_York", 2025, 6, 2, 12, 0),
         at("America/New_York", 2025, 6, 3, 12, 0)},
        {"America/New_York", u"resets 13 pm", at("America/New_York", 2025, 6, 2, 9, 0),
         at("America/New_York", 2025, 6, 2, 13, 0)},
        // The day the clocks go forward is 23 hours long: 3pm comes 22 hours after 4pm.
        {"Europe/Berlin", u"resets at 3pm", at("Europe/Berlin", 2025, 3, 29, 16, 0), utc(2025, 3, 30, 13, 0)},
        // 2:30 does not exist on that day in New York: the clocks jump to 3:00 EDT.
        {"America/New_York", u"resets at 2:30am", utc(2025, 3, 8, 15, 0), utc(2025, 3, 9, 7, 0)},
        // 1:30 happens twice when the clocks go back: the first one, still EDT.
        {"America/New_York", u"back at 1:30 am", utc(2025, 11, 2, 3, 0), utc(2025, 11, 2, 5, 30)},
        // The same text read in another zone is another instant.
        {"UTC", u"resets at 3pm", utc(2025, 3, 29, 16, 0), utc(2025, 3, 30, 15, 0)},
    };
    for (const Case& c : cases) {
        const QString message = QString::fromUtf16(c.message);
        const ConnectionLimit limit = ConnectionLimit::estimate(
            connection(ConnectionMode::apiKey), message, c.now, Calendar{.timeZoneID = QString::fromLatin1(c.zone)});
        EXPECT_EQ(limit.availableAfter.toDateTime(), c.expected.toDateTime()) << c.zone << " " << message.toStdString();
    }
}

// Fifty thousand repeats of the keywords without any number must still end in the one-hour plan
// fallback.
TEST(ConnectionLimit, LongTextsEndQuickly)
{
    const QString message = QStringLiteral("in in in reset at ").repeated(50'000);
    const Date now = utc(2025, 6, 1, 10, 0);
    EXPECT_EQ(ConnectionLimit::estimate(connection(ConnectionMode::plan), message, now, {}).availableAfter,
              now.addingSeconds(3'600));
}

TEST(ConnectionLimit, JsonFormRequiresEveryKey)
{
    // A round trip keeps a fractional availableAfter, and an object without a message throws.
    const ConnectionLimit limit{QStringLiteral("openAI.apiKey"), Date{10}, Date{20.5}, QStringLiteral("Slow down")};
    EXPECT_EQ(Json::decode<ConnectionLimit>(Json::encode(limit)), limit);
    EXPECT_THROW(Json::decode<ConnectionLimit>(R"({"connectionID":"a","hitAt":1,"availableAfter":2})"),
                 Json::DecodeError);
}
