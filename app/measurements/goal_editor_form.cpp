/*
 * Holds New Goal input as typed and builds a MeasuredGoal only when it passes the checks the
 * store's own goal validation makes.
 */
#include "goal_editor_form.h"

#include "measurement_input.h"

namespace Quillstar {

GoalEditorForm GoalEditorForm::make(const QUuid& productID, QSCore::Date now, const QTimeZone& zone)
{
    const QSCore::Date today = MeasurementInput::startOfDay(now, zone);
    // Metric and target start empty. The period runs from today's midnight in the zone to
    // defaultDays calendar days later.
    return {productID, {}, {}, today, MeasurementInput::addingDays(today, defaultDays, zone)};
}

bool GoalEditorForm::showsTargetHint() const
{
    return MeasurementInput::showsTargetHint(target);
}

bool GoalEditorForm::canConfirm() const
{
    return !MeasurementInput::isBlank(metric) && MeasurementInput::target(target) && start <= end;
}

std::optional<MeasuredGoal> GoalEditorForm::goal() const
{
    const auto number = MeasurementInput::target(target);
    // The target is parsed again here because its number is needed below.
    if (!canConfirm() || !number)
        return std::nullopt;
    MeasuredGoal goal;
    goal.productID = productID;
    goal.metric = metric;
    goal.target = *number;
    goal.start = start;
    goal.end = end;
    return goal;
}

} // namespace Quillstar
