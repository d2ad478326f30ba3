/*
 * Checks that Date, a count of seconds from the reference instant the second test pins to zero,
 * survives the JSON codec bit for bit, converts to and from QDateTime and Unix seconds, and that
 * now() tracks the system clock.
 */
#include "core/date.h"
#include "core/json_codec.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(Date, StoredSecondsComeBackIdentical)
{
    // EXPECT_EQ compares doubles exactly, so the written text must parse back to the very same
    // double, not just a near one. That holds here for negatives, tiny fractions and large
    // magnitudes alike.
    const double stored[] = {757382400.123456, 0.1, -1.5, 1e-9, 978307200.000001, 123456789012.25};
    for (double seconds : stored) {
        const QByteArray bytes = Json::serialize(Json::write(Date{seconds}));
        Date back;
        // The bytes are wrapped in brackets because Json::parse refuses a non-container value at
        // the root, as the parse-error test in the codec tests shows.
        Json::read(Json::parse("[" + bytes + "]").toArray().at(0), back);
        EXPECT_EQ(back.seconds, seconds) << bytes.toStdString();
    }
}

TEST(Date, ConvertsToAndFromCalendarTime)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(Date::fromDateTime(reference).seconds, 0.0);
    // 86400.5 is one day and half a second after the reference, so the expected time is the
    // reference plus 86,400,500 ms.
    EXPECT_EQ(Date{86400.5}.toDateTime(), reference.addMSecs(86400500));
    EXPECT_EQ(Date::fromUnixSeconds(978307200.0).seconds, 0.0);
}

TEST(Date, NowIsCloseToTheSystemClock)
{
    // Builds the expected value from Unix milliseconds minus referenceOffset. The 2-second
    // tolerance absorbs the time between the two clock reads.
    const double expected = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - Date::referenceOffset;
    EXPECT_NEAR(Date::now().seconds, expected, 2.0);
}
