#pragma once

#include "domain/metric_point.h"

#include <QList>
#include <QString>

namespace QSConnectors {

// A source of daily store or search figures; blocks its worker thread and
// throws a ConnectorFailure on failure.
class MetricConnector {
public:
    virtual ~MetricConnector() = default;

    virtual QList<QSCore::MetricPoint> fetchMetrics(const QString& identifier) const = 0;
};

} // namespace QSConnectors
