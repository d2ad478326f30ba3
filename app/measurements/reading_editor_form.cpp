/*
 * Holds one goal's reading input and keeps its date inside the goal's period.
 */
#include "reading_editor_form.h"

#include "measurement_input.h"

namespace Quillstar {

ReadingEditorForm ReadingEditorForm::make(const MeasuredGoal& goal, QSCore::Date now, const QTimeZone& zone)
{
    const QSCore::Date today = MeasurementInput::startOfDay(now, zone);
    // The members follow declaration order: the goal, an empty value, the start of today clamped
    // to the goal's start and end, and an empty source and note. For a goal that has already
    // ended, the date is brought into its period rather than left at today.
    return {goal, {}, MeasurementInput::clamped(today, goal.start, goal.end), {}, {}};
}

QString ReadingEditorForm::valueLabel() const
{
    return QString::fromLatin1(totalLabel) + goal.metric;
}

std::optional<ReadingEditorForm::Days> ReadingEditorForm::days(const QTimeZone& zone) const
{
    // A goal whose start is after its end has no days to offer.
    if (goal.start > goal.end)
        return std::nullopt;
    return Days{MeasurementInput::day(goal.start, zone), MeasurementInput::day(goal.end, zone)};
}

void ReadingEditorForm::pickDay(QDate day, const QTimeZone& zone)
{
    // Keeping the time of day makes the first and the last day of the period
    // land inside it even when the goal does not start at midnight.
    date = MeasurementInput::clamped(MeasurementInput::onDay(date, day, zone), goal.start, goal.end);
}

bool ReadingEditorForm::showsValueHint() const
{
    return MeasurementInput::showsValueHint(value);
}

bool ReadingEditorForm::canConfirm() const
{
    // The date needs no check here, since make and pickDay keep it clamped to the period.
    return MeasurementInput::value(value) && !MeasurementInput::isBlank(source);
}

std::optional<GoalReading> ReadingEditorForm::reading(QSCore::Date now) const
{
    const auto number = MeasurementInput::value(value);
    if (!canConfirm() || !number)
        return std::nullopt;
    GoalReading reading;
    reading.goalID = goal.id;
    reading.through = date;
    reading.value = *number;
    reading.source = source;
    reading.note = note;
    reading.recordedAt = now;
    return reading;
}

} // namespace Quillstar
