/*
 * Builds a stored daily value from a point. Its id joins the surface's uuid text, the kind's JSON
 * name and the day text with hyphens.
 */
#include "metric_day.h"

#include "core/uuid.h"

namespace QSCore {

MetricDay MetricDay::fromPoint(const QUuid& productID, const QUuid& surfaceID, const MetricPoint& point)
{
    const QString id = uuidText(surfaceID) + u'-' + rawValue(point.kind) + u'-' + point.date;
    return {id, productID, surfaceID, point.kind, point.date, point.value};
}

} // namespace QSCore
