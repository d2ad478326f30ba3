#pragma once

#include "domain/metric_kind.h"

#include <QHash>
#include <QString>

namespace QSCore {

// One daily value as a metric connector returns it; `date` is "yyyy-MM-dd".
struct MetricPoint {
    MetricKind kind = MetricKind::storeImpressions;
    QString date;
    double value = 0;

    bool operator==(const MetricPoint&) const = default;
};

inline size_t qHash(const MetricPoint& point, size_t seed = 0)
{
    return qHashMulti(seed, int(point.kind), point.date, point.value);
}

} // namespace QSCore
