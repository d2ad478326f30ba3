#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "domain/run_schedule.h"

#include <optional>

namespace QSCore {

// On which weekday and at which hour a new digest is due each week. A single
// record: made with id 1.
struct DigestSchedule {
    qint64 id = 1;
    qint64 weekday = 1; // 1 = Sunday … 7 = Saturday
    qint64 hour = 0;    // 0…23
    bool isEnabled = false;
    std::optional<Date> confirmedAt;

    static DigestSchedule make(qint64 weekday, qint64 hour, bool isEnabled, std::optional<Date> confirmedAt)
    {
        return {1, weekday, hour, isEnabled, confirmedAt};
    }

    // The weekly run schedule this one is evaluated as: one weekday, the hour,
    // and no product of its own.
    RunSchedule runSchedule() const;

    // Enabled, confirmed, and this week's slot has passed after both the
    // confirmation and the last digest written.
    bool isDue(Date now, std::optional<Date> lastWrittenAt, const Calendar& calendar) const;
    // The next slot strictly after the date, whether the schedule is on or not.
    std::optional<Date> nextOccurrence(Date after, const Calendar& calendar) const;

    bool operator==(const DigestSchedule&) const = default;
    static constexpr const char* jsonName = "DigestSchedule";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("weekday", r.weekday);
        f("hour", r.hour);
        f("isEnabled", r.isEnabled);
        f("confirmedAt", r.confirmedAt);
    }
};

} // namespace QSCore
