#pragma once

#include "core/json_codec.h"
#include "domain/metric_point.h"
#include "core/record_hash.h"

#include <QUuid>

namespace QSCore {

// One stored daily value of one product surface. Its id names the surface,
// the kind and the day, so a surface holds at most one value per kind and day.
struct MetricDay {
    QString id;
    QUuid productID;
    QUuid surfaceID;
    MetricKind kind = MetricKind::storeImpressions;
    QString date;
    double value = 0;

    static MetricDay fromPoint(const QUuid& productID, const QUuid& surfaceID, const MetricPoint& point);

    bool operator==(const MetricDay&) const = default;
    static constexpr const char* jsonName = "MetricDay";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("surfaceID", r.surfaceID);
        f("kind", r.kind);
        f("date", r.date);
        f("value", r.value);
    }
};

} // namespace QSCore
