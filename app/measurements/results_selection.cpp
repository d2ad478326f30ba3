/*
 * Selects and sums what the Results tab shows for one product from the store's data, without
 * changing it. The filters keep stored order, and the sorts are stable, so equal keys keep that
 * order too.
 */
#include "results_selection.h"

#include "measurement_store.h"

#include <QDate>

#include <algorithm>

namespace Quillstar::ResultsSelection {

namespace {

// Keeps the items whose productID matches, in their stored order.
template <class T>
QList<T> ofProduct(const QList<T>& items, const QUuid& productID)
{
    QList<T> mine;
    std::copy_if(items.cbegin(), items.cend(), std::back_inserter(mine),
                 [&](const T& item) { return item.productID == productID; });
    return mine;
}

} // namespace

QList<MeasuredGoal> goals(const MeasurementData& data, const QUuid& productID)
{
    return ofProduct(data.goals, productID);
}

QList<ManualOutcome> outcomes(const MeasurementData& data, const QUuid& productID)
{
    QList<ManualOutcome> mine = ofProduct(data.outcomes, productID);
    // Sorts descending by end: stored ends 5, 9, 5 come out as 9, then the two 5s in their stored
    // order.
    std::stable_sort(mine.begin(), mine.end(), [](const ManualOutcome& a, const ManualOutcome& b) { return a.end > b.end; });
    return mine;
}

std::optional<SearchReport> report(const MeasurementData& data, const QUuid& productID)
{
    const SearchReport* newest = nullptr;
    for (const SearchReport& report : data.searchReports) {
        // Strictly newer only, so that of equal times the first stored wins.
        if (report.productID == productID && (!newest || report.fetchedAt > newest->fetchedAt))
            newest = &report;
    }
    return newest ? std::optional(*newest) : std::nullopt;
}

QList<GoalReading> history(const MeasurementData& data, const MeasuredGoal& goal)
{
    QList<GoalReading> readings;
    std::copy_if(data.readings.cbegin(), data.readings.cend(), std::back_inserter(readings),
                 [&](const GoalReading& reading) { return reading.goalID == goal.id; });
    std::stable_sort(readings.begin(), readings.end(),
                     [](const GoalReading& a, const GoalReading& b) { return a.through > b.through; });
    return readings;
}

double latestValue(const MeasurementStore& store, const MeasuredGoal& goal)
{
    const auto latest = store.latestReading(goal);
    return latest ? latest->value : 0;
}

SearchFigures figures(const SearchReport& report)
{
    SearchFigures figures;
    for (const SearchDay& day : report.days) {
        figures.clicks += day.clicks;
        figures.impressions += day.impressions;
    }
    // The day count is the number of stored entries, so a date listed twice counts twice.
    figures.days = report.days.size();
    return figures;
}

QSCore::Date chartDay(const SearchDay& day, const SearchReport& report, const QTimeZone& zone)
{
    // A date string in any other format gives an invalid QDate, and that bar falls back to the
    // report's fetch time.
    const QDate date = QDate::fromString(day.date, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return report.fetchedAt;
    // startOfDay in the zone gives that zone's midnight, or the first valid moment of the day when
    // midnight does not exist there.
    return QSCore::Date::fromDateTime(date.startOfDay(zone));
}

} // namespace Quillstar::ResultsSelection
