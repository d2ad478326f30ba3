#pragma once

#include "core/date.h"
#include "core/json_codec.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace QSCore {

// A product's weekly research schedule: a slot is a listed weekday at `hour`:00.
struct RunSchedule {
    QUuid productID;
    QList<int> weekdays; // calendar weekdays, 1 = Sunday
    int hour = 0;
    int maxRecommendations = 0;
    bool isEnabled = false;
    std::optional<Date> confirmedAt;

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
