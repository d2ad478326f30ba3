/*
 * Tests MetricMath: UTC day strings, the recent and prior trend windows around a moment, the first
 * kind that has data on both sides, and the percentage change. It also tests the ids and JSON of
 * MetricDay and MetricSyncState, and how kind texts are parsed. The helper builds each day through
 * MetricDay::fromPoint with a fixed product and surface.
 */
#include "domain/metric_day.h"
#include "domain/metric_math.h"
#include "domain/metric_sync_state.h"
#include "tests/support/test_dates.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

const QUuid product("{11111111-2222-3333-4444-555555555555}");
const QUuid surface("{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}");

MetricDay day(MetricKind kind, const char* date, double value)
{
    return MetricDay::fromPoint(product, surface, {kind, QString::fromLatin1(date), value});
}

} // namespace

TEST(MetricMath, DayTextIsTheUTCDay)
{
    // Days are taken in UTC whatever the local zone, and the year is padded to four digits.
    EXPECT_EQ(MetricMath::dateString(utc(2024, 5, 1)), "2024-05-01");
    EXPECT_EQ(MetricMath::dateString(utc(2024, 4, 30, 23, 59, 59.9)), "2024-04-30");
    EXPECT_EQ(MetricMath::dateString(utc(2024, 4, 30, 22, 30)), "2024-04-30"); // already 1 May in Berlin
    EXPECT_EQ(MetricMath::dateString(utc(987, 1, 2)), "0987-01-02");
}

TEST(MetricMath, TrendWindowsMeetWithoutGapOrOverlap)
{
    const Date now = utc(2024, 5, 29, 15);
    struct Case {
        const char* date;
        double recent;
        double prior;
    };
    // Recent covers the UTC day of now and the 28 days before it, 29 days in all. Prior covers
    // days 29 to 56 before now, which is 28 days. Days after today and days before day 56 fall in
    // neither window, yet the kind still yields a trend of zeros.
    const Case cases[] = {
        {"2024-05-29", 1, 0}, // today
        {"2024-05-01", 1, 0}, // 28 days before
        {"2024-04-30", 0, 1}, // 29 days before
        {"2024-04-03", 0, 1}, // 56 days before
        {"2024-04-02", 0, 0}, // 57 days before
        {"2024-05-30", 0, 0}, // tomorrow
    };
    for (const Case& c : cases) {
        const QList<MetricTrend> trends = MetricMath::trends({day(MetricKind::searchClicks, c.date, 1)}, now);
        ASSERT_EQ(trends.size(), 1) << c.date;
        EXPECT_EQ(trends.first(), (MetricTrend{MetricKind::searchClicks, c.recent, c.prior})) << c.date;
    }
    EXPECT_TRUE(MetricMath::trends({}, now).isEmpty());
    // Values of one kind are summed, so 2 and 3 give 5. Trends do not come out in input order:
    // store impressions come before search impressions.
    const QList<MetricTrend> ordered = MetricMath::trends(
        {day(MetricKind::searchImpressions, "2024-05-29", 5), day(MetricKind::storeImpressions, "2024-05-28", 2),
         day(MetricKind::storeImpressions, "2024-05-27", 3)},
        now);
    EXPECT_EQ(ordered, (QList<MetricTrend>{{MetricKind::storeImpressions, 5, 0}, {MetricKind::searchImpressions, 5, 0}}));
}

TEST(MetricMath, ComparisonTakesTheFirstKindWithBothSides)
{
    const Date around = utc(2024, 5, 1, 12);
    // Around 1 May, 30 April is prior and 1 May is recent, which gives searchClicks 7 against 10.
    // The 29 May value is in the future and ignored. firstDownloads has only a prior value, so it
    // is skipped even though it comes first.
    EXPECT_EQ(MetricMath::comparison({day(MetricKind::firstDownloads, "2024-04-30", 4),
                                      day(MetricKind::searchClicks, "2024-04-30", 10),
                                      day(MetricKind::searchClicks, "2024-05-01", 7),
                                      day(MetricKind::searchClicks, "2024-05-29", 100)},
                                     around),
              (MetricTrend{MetricKind::searchClicks, 7, 10}));
    // 2 May lies after the moment, so the recent side is empty and no comparison results.
    EXPECT_EQ(MetricMath::comparison({day(MetricKind::storeImpressions, "2024-04-30", 4),
                                      day(MetricKind::storeImpressions, "2024-05-02", 4)},
                                     around),
              std::nullopt);
}

TEST(MetricTrend, ChangeNeedsAPositivePrior)
{
    // change is (recent − prior) / prior, so (115 − 100) / 100 = 0.15. A prior of zero or below
    // gives nullopt.
    EXPECT_EQ((MetricTrend{MetricKind::firstDownloads, 115, 100}.change()), 0.15);
    EXPECT_EQ((MetricTrend{MetricKind::firstDownloads, 5, 0}.change()), std::nullopt);
    EXPECT_EQ((MetricTrend{MetricKind::firstDownloads, 5, -2}.change()), std::nullopt);
}

TEST(MetricDay, IdNamesSurfaceKindAndDayAndJSONRoundTrips)
{
    const MetricDay a = day(MetricKind::searchClicks, "2024-05-01", 1);
    // The id joins the upper-cased surface UUID, the kind text and the day. The value is not part
    // of it, so a second point on the same day gets the same id.
    EXPECT_EQ(a.id, "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE-searchClicks-2024-05-01");
    EXPECT_EQ(day(MetricKind::searchClicks, "2024-05-01", 9).id, a.id);
    MetricDay back;
    Json::read(Json::write(a), back);
    EXPECT_EQ(back, a);
    QJsonObject unknownKind = Json::write(a).toObject();
    // An unknown kind text makes decoding throw.
    unknownKind["kind"] = "pageViews";
    EXPECT_THROW(Json::read(QJsonValue(unknownKind), back), Json::DecodeError);

    const MetricSyncState state{surface, product, Date{1000}, std::nullopt};
    // lastError is left out while it is nullopt.
    EXPECT_FALSE(Json::write(state).toObject().contains("lastError"));
    MetricSyncState stateBack;
    Json::read(Json::write(state), stateBack);
    EXPECT_EQ(stateBack, state);
}

TEST(MetricKind, TextsAndDisplayNames)
{
    EXPECT_EQ(displayName(MetricKind::storePageViews), "Product page views");
    EXPECT_EQ(metricKind(u"searchImpressions"), MetricKind::searchImpressions);
    // Kind texts match case-sensitively.
    EXPECT_EQ(metricKind(u"SearchImpressions"), std::nullopt);
}
