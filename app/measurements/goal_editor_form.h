#pragma once

#include "core/date.h"
#include "measurements/measured_goal.h"

#include <QString>
#include <QTimeZone>
#include <QUuid>
#include <optional>

namespace Quillstar {

// What the "New Goal" sheet holds while the user types: texts as typed,
// dates as picked. A new sheet starts afresh from `make`.
struct GoalEditorForm {
    static constexpr auto title = "New Goal";
    static constexpr auto confirmTitle = "Add Goal";
    static constexpr int defaultDays = 90;

    QUuid productID;
    QString metric;
    QString target;
    QSCore::Date start;
    QSCore::Date end;

    // From midnight today to midnight 90 calendar days later.
    static GoalEditorForm make(const QUuid& productID, QSCore::Date now, const QTimeZone& zone);

    bool showsTargetHint() const;
    bool canConfirm() const;
    // A goal with a new id and the metric as typed, or nothing while the
    // input is not acceptable.
    std::optional<MeasuredGoal> goal() const;
};

} // namespace Quillstar
