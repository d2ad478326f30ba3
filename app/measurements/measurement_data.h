#pragma once

#include "goal_reading.h"
#include "manual_outcome.h"
#include "measured_goal.h"
#include "search_report.h"

#include <QList>

namespace Quillstar {

// Everything measured, as measurements.json and the measurements section of a
// work export hold it: four lists in the order the records were added.
//
// Read leniently: a missing or null list is an empty one, since files from
// before search reports existed have no such key; a list that is there must
// hold valid records only. All four keys are always written.
struct MeasurementData {
    QList<MeasuredGoal> goals;
    QList<GoalReading> readings;
    QList<ManualOutcome> outcomes;
    QList<SearchReport> searchReports;

    bool operator==(const MeasurementData&) const = default;
    static constexpr const char* jsonName = "MeasurementData";
    static void fields(auto& f, auto& r)
    {
        f.defaulted("goals", r.goals);
        f.defaulted("readings", r.readings);
        f.defaulted("outcomes", r.outcomes);
        f.defaulted("searchReports", r.searchReports);
    }
};

} // namespace Quillstar
