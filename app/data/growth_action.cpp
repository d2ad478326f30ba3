/*
 * Derives schedule facts for a growth action: a range-checked timing from a raw value, the span of
 * the action's week, and where the action stands at a given moment.
 */
#include "growth_action.h"

namespace Quillstar {

std::optional<ActionTiming> actionTiming(int rawValue)
{
    // Raw values follow declaration order: 0 is overdue, 4 is completed.
    if (rawValue < 0 || rawValue > 4)
        return std::nullopt;
    return ActionTiming(rawValue);
}

std::optional<DateRange> GrowthAction::dueRange() const
{
    if (!week || *week < 1)
        return std::nullopt;
    // Example: week 2 starts 604,800 seconds after the base and ends 1,209,600 seconds after it.
    const QSCore::Date base = planStart.value_or(createdAt);
    // In double: a week read from a file can be any 64-bit number.
    const QSCore::Date start = base.addingSeconds((double(*week) - 1.0) * secondsPerWeek);
    return DateRange{start, start.addingSeconds(secondsPerWeek)};
}

ActionTiming GrowthAction::timing(QSCore::Date now) const
{
    if (isComplete)
        return ActionTiming::completed;
    const auto range = dueRange();
    if (!range)
        return ActionTiming::unscheduled;
    // The end is checked first because the range is half-open: a moment exactly at the end is
    // overdue, not this week.
    if (now >= range->end)
        return ActionTiming::overdue;
    if (now >= range->start)
        return ActionTiming::thisWeek;
    return ActionTiming::upcoming;
}

} // namespace Quillstar
