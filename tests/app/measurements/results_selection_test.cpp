/*
 * Tests the ResultsSelection functions that turn MeasurementData into what the Results tab shows.
 * Each function filters records to one product or goal, orders them newest first, and keeps stored
 * order for ties. It also covers the zero default for a goal without readings, the summing of a
 * report's days, and how a day's date text becomes a chart date in a given time zone.
 */
#include "measurements/measurement_store.h"
#include "measurements/results_selection.h"
#include "tests/app/data/store_test_support.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

const QUuid mine("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
const QUuid theirs("{1D7C8C6E-5C2D-4B0B-9B5A-3C0D6F1E2A11}");
using Samples::day0;
using Samples::day;

// Builds an outcome for the product with its end set a given number of days after day0, so
// ordering by end can be checked.
ManualOutcome outcome(const QUuid& productID, const char* metric, int endDay)
{
    ManualOutcome o = Samples::outcome(productID, QString::fromLatin1(metric));
    o.end = day0.addingSeconds(endDay * day);
    return o;
}

// Builds a report with no days, fetched a given number of days after day0, so the newest-report
// choice can be checked.
SearchReport report(const QUuid& productID, const char* property, double fetchedDay)
{
    return {.id = QSCore::newUuid(), .productID = productID, .property = QString::fromLatin1(property),
            .account = QStringLiteral("a@b.iam.gserviceaccount.com"), .start = QStringLiteral("2025-01-01"),
            .end = QStringLiteral("2025-01-28"), .fetchedAt = day0.addingSeconds(fetchedDay * day), .days = {}};
}

// Builds a reading with its source text set, so the history order can be read back through the
// sources.
GoalReading reading(const MeasuredGoal& goal, int throughDay, double value, const char* source)
{
    GoalReading r = Samples::reading(goal, value, day0.addingSeconds(throughDay * day));
    r.source = QString::fromLatin1(source);
    return r;
}

QStringList metrics(const QList<ManualOutcome>& outcomes)
{
    QStringList names;
    for (const ManualOutcome& o : outcomes)
        names << o.metric;
    return names;
}

} // namespace

TEST(ResultsSelection, ShowsOnlyTheProductsRecordsInTheirOrder)
{
    MeasurementData data;
    const MeasuredGoal first = Samples::goal(mine);
    MeasuredGoal other = first;
    other.id = QSCore::newUuid();
    other.productID = theirs;
    MeasuredGoal second = first;
    second.id = QSCore::newUuid();
    second.metric = "Sales";
    data.goals = {first, other, second};
    data.outcomes = {outcome(mine, "a", 5), outcome(theirs, "x", 9), outcome(mine, "b", 7), outcome(mine, "c", 5),
                     outcome(mine, "d", 7)};

    EXPECT_EQ(ResultsSelection::goals(data, mine), (QList<MeasuredGoal>{first, second}));
    // Latest end first; equal ends keep their stored order.
    EXPECT_EQ(metrics(ResultsSelection::outcomes(data, mine)), (QStringList{"b", "d", "a", "c"}));
    EXPECT_TRUE(ResultsSelection::outcomes(data, QSCore::newUuid()).isEmpty());

    // The readings for first fall on days 3, 8 and 3, and the other goal's reading is left out.
    // Day 8 comes first, then the two day-3 readings in stored order.
    data.readings = {reading(first, 3, 10, "one"), reading(other, 9, 99, "theirs"), reading(first, 8, 30, "two"),
                     reading(first, 3, 12, "three")};
    QStringList sources;
    for (const GoalReading& r : ResultsSelection::history(data, first))
        sources << r.source;
    EXPECT_EQ(sources, (QStringList{"two", "one", "three"}));
}

TEST(ResultsSelection, ShowsTheNewestReportAndTheFirstStoredOfEquals)
{
    MeasurementData data;
    EXPECT_FALSE(ResultsSelection::report(data, mine));
    // "first" and "second" were both fetched on day 5, which beats "old" on day 1; the one stored
    // first wins.
    data.searchReports = {report(mine, "old", 1), report(mine, "first", 5), report(theirs, "theirs", 9),
                          report(mine, "second", 5)};
    EXPECT_EQ(ResultsSelection::report(data, mine)->property, "first");
    EXPECT_EQ(ResultsSelection::report(data, theirs)->property, "theirs");
}

TEST(ResultsSelection, LatestValueIsZeroWithoutReadings)
{
    DataFolder folder;
    MeasurementStore store(folder.path("measurements.json"));
    const MeasuredGoal goal = Samples::goal(mine);
    ASSERT_TRUE(store.addGoal(goal));
    // Without readings the latest value is 0; after one reading it is that reading's value.
    EXPECT_EQ(ResultsSelection::latestValue(store, goal), 0);
    ASSERT_TRUE(store.addReading(reading(goal, 4, 150, "Stripe")));
    EXPECT_EQ(ResultsSelection::latestValue(store, goal), 150);
}

TEST(ResultsSelection, FiguresAndChartDays)
{
    SearchReport r = report(mine, "sc-domain:example.com", 30);
    r.days = {{"2025-01-28", 0.5, 10}, {"2025-01-27", 2, 30.25}, {"bad", 1, 1}};
    // The sums are 0.5 + 2 + 1 = 3.5 and 10 + 30.25 + 1 = 41.25, and the count is 3. The day with
    // an unparseable date is still counted.
    EXPECT_EQ(ResultsSelection::figures(r), (ResultsSelection::SearchFigures{3.5, 41.25, 3}));
    EXPECT_EQ(ResultsSelection::figures(report(mine, "p", 1)), ResultsSelection::SearchFigures{});

    const QTimeZone tokyo("Asia/Tokyo");
    // A valid date maps to midnight of that date in the given zone.
    EXPECT_EQ(ResultsSelection::chartDay(r.days[0], r, tokyo),
              QSCore::Date::fromDateTime(QDateTime(QDate(2025, 1, 28), QTime(0, 0), tokyo)));
    // Unparseable text, an impossible date and empty text all fall back to the report's fetchedAt.
    for (const char* text : {"bad", "2025-02-30", ""})
        EXPECT_EQ(ResultsSelection::chartDay({QString::fromLatin1(text), 1, 1}, r, tokyo), r.fetchedAt) << text;
}
