#pragma once

#include "core/metric_kind.h"

#include <QString>

namespace QSCore {

// One daily value as a metric connector returns it; `date` is "yyyy-MM-dd".
struct MetricPoint {
    MetricKind kind = MetricKind::storeImpressions;
    QString date;
    double value = 0;

    bool operator==(const MetricPoint&) const = default;
};

} // namespace QSCore
