/*
 * Turns the schedule list into the Channels tab's line for one product: a status text, the
 * schedule's last error and a button title. Only the first schedule with the product's id counts;
 * with none there is the not-scheduled text, no error and the plain Schedule button.
 */
#include "schedule_summary.h"

#include "core/locale_text.h"

#include <algorithm>

namespace Quillstar {

ScheduleSummary ScheduleSummary::make(const QList<ProductSchedule>& schedules, const QUuid& productID, QSCore::Date now,
                                      const QSCore::Calendar& calendar)
{
    const auto found = std::find_if(schedules.begin(), schedules.end(),
                                    [&](const ProductSchedule& schedule) { return schedule.productID == productID; });
    if (found == schedules.end())
        return {notScheduled, std::nullopt, scheduleTitle};
    const ProductSchedule& schedule = *found;
    // A run was cut off and the store switched the schedule off at start.
    const bool interrupted = schedule.inFlightSlot && !schedule.enabled;

    // An enabled schedule whose next occurrence cannot be found keeps the not-scheduled status.
    ScheduleSummary summary{notScheduled, schedule.lastError, scheduleTitle};
    if (schedule.enabled) {
        QSCore::RunSchedule run;
        run.productID = schedule.productID;
        run.weekdays = schedule.weekdays;
        run.hour = schedule.hour;
        run.maxRecommendations = 5;
        run.isEnabled = true;
        run.confirmedAt = schedule.confirmedAt;
        if (const auto slot = run.nextOccurrence(now, calendar))
            summary.status = nextPrefix + QSCore::LocaleText::abbreviatedDateTime(*slot, calendar);
    } else if (interrupted) {
        summary.status = paused;
    }
    // interrupted implies disabled, so each schedule gets one title: Review when cut off, Edit
    // when enabled, else Schedule.
    summary.button = interrupted ? reviewTitle : schedule.enabled ? editTitle : scheduleTitle;
    return summary;
}

} // namespace Quillstar
