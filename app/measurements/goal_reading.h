#pragma once

#include "core/date.h"
#include "core/uuid.h"

#include <QString>
#include <QUuid>

namespace Quillstar {

// A progress reading of one goal. `value` is the running total of the goal's
// metric from the goal's start through `through`, not the change since the
// reading before, so only the latest reading of a goal counts.
struct GoalReading {
    QUuid id = QSCore::newUuid();
    QUuid goalID;
    QSCore::Date through;
    double value = 0;
    QString source; // where the number comes from
    QString note;   // may be empty
    QSCore::Date recordedAt = QSCore::Date::now();

    bool operator==(const GoalReading&) const = default;
    static constexpr const char* jsonName = "GoalReading";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("goalID", r.goalID);
        f("through", r.through);
        f("value", r.value);
        f("source", r.source);
        f("note", r.note);
        f("recordedAt", r.recordedAt);
    }
};

} // namespace Quillstar
