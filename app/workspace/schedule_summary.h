#pragma once

#include "core/calendar.h"
#include "core/date.h"
#include "research/product_schedule.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

// The Channels tab's line about a product's research schedule, worked out
// from the schedule store's list each time it is shown.
struct ScheduleSummary {
    static constexpr auto notScheduled = "Research is not scheduled";
    static constexpr auto paused = "Scheduled research is paused";
    static constexpr auto nextPrefix = "Next scheduled research: ";
    static constexpr auto reviewTitle = "Review Schedule…";
    static constexpr auto editTitle = "Edit Schedule…";
    static constexpr auto scheduleTitle = "Schedule…";

    QString status;
    std::optional<QString> lastError;
    QString button;

    static ScheduleSummary make(const QList<ProductSchedule>& schedules, const QUuid& productID, QSCore::Date now,
                                const QSCore::Calendar& calendar);

    bool operator==(const ScheduleSummary&) const = default;
};

} // namespace Quillstar
