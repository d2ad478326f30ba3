#pragma once

#include "core/calendar.h"
#include "core/date.h"
#include "core/record_hash.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// A product's weekly schedule of runs: a slot is each listed weekday at
// `hour`:00:00, in the calendar and time zone the caller passes.
struct RunSchedule {
    QUuid productID;
    QList<qint64> weekdays; // 1 = Sunday … 7 = Saturday; order and repeats do not matter
    qint64 hour = 0;        // 0 to 23; any other hour has no slot
    qint64 maxRecommendations = 5;
    bool isEnabled = false;
    std::optional<Date> confirmedAt; // no slot at or before it is ever due

    // The first slot strictly after the date, looking at its day and the eight after.
    std::optional<Date> nextOccurrence(Date after, const Calendar& calendar) const;
    // The latest slot at or before the date, looking at its day and the seven before.
    std::optional<Date> latestOccurrence(Date atOrBefore, const Calendar& calendar) const;
    // Switched on, confirmed, and the latest slot is later than both the
    // confirmation and the last start.
    bool isDue(Date now, std::optional<Date> lastStartedAt, const Calendar& calendar) const;

    // A schedule on a weekday from Monday to Friday that is stable for the
    // product, at 06:00; switched on but not confirmed.
    static RunSchedule proposed(const QUuid& productID);

    bool operator==(const RunSchedule&) const = default;
    static constexpr const char* jsonName = "RunSchedule";
    static void fields(auto& f, auto& r)
    {
        f("productID", r.productID);
        f("weekdays", r.weekdays);
        f("hour", r.hour);
        f("maxRecommendations", r.maxRecommendations);
        f("isEnabled", r.isEnabled);
        f("confirmedAt", r.confirmedAt);
    }
};

} // namespace QSCore
