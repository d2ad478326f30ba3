#pragma once

#include "core/date.h"
#include "measurements/measurement_data.h"

#include <QList>
#include <QTimeZone>
#include <QUuid>
#include <optional>

namespace Quillstar {

class MeasurementStore;

// What the Results tab shows of one product, worked out afresh from the
// store's data on every rendering.
namespace ResultsSelection {

// The product's goals in the order they were added.
QList<MeasuredGoal> goals(const MeasurementData& data, const QUuid& productID);
// The product's results, latest end first; equal ends keep their stored order.
QList<ManualOutcome> outcomes(const MeasurementData& data, const QUuid& productID);
// The product's report with the greatest `fetchedAt`, the first stored of
// equals; nothing when it has none.
std::optional<SearchReport> report(const MeasurementData& data, const QUuid& productID);

// Every reading of the goal, latest `through` first; equal dates keep their
// stored order.
QList<GoalReading> history(const MeasurementData& data, const MeasuredGoal& goal);

// The latest reading's total, or 0 when there is none.
double latestValue(const MeasurementStore& store, const MeasuredGoal& goal);

// The figures of the search card: sums in stored order, and the day count.
struct SearchFigures {
    double clicks = 0;
    double impressions = 0;
    qsizetype days = 0;

    bool operator==(const SearchFigures&) const = default;
};
SearchFigures figures(const SearchReport& report);

// Where a day's bar stands: local midnight of its "yyyy-MM-dd" date in the
// zone, or the report's `fetchedAt` for a date that does not read.
QSCore::Date chartDay(const SearchDay& day, const SearchReport& report, const QTimeZone& zone);

} // namespace ResultsSelection

} // namespace Quillstar
