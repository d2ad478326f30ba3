#include "product_schedule.h"

namespace Quillstar {

QSCore::RunSchedule ProductSchedule::runSchedule() const
{
    return {productID, weekdays, hour, 5, true, confirmedAt};
}

std::optional<QSCore::Date> ProductSchedule::dueSlot(QSCore::Date now, const QSCore::Calendar& calendar) const
{
    if (!enabled)
        return std::nullopt;
    const std::optional<QSCore::Date> slot = runSchedule().latestOccurrence(now, calendar);
    if (!slot || *slot <= confirmedAt)
        return std::nullopt;
    if (lastCompletedSlot && *slot <= *lastCompletedSlot)
        return std::nullopt;
    // Also when the attempt lies in the future: a clock set back must not
    // let a slot run every pass.
    if (lastAttemptAt && now.secondsSince(*lastAttemptAt) < retryAfterSeconds)
        return std::nullopt;
    return slot;
}

} // namespace Quillstar
