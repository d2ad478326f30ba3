/*
 * Maps metric kinds to their JSON names through the header's enum table, parses them back, and
 * gives each kind a label for display.
 */
#include "metric_kind.h"

namespace QSCore {

QString rawValue(MetricKind kind)
{
    return Json::enumText(kind);
}

std::optional<MetricKind> metricKind(QStringView text)
{
    return Json::enumFromText<MetricKind>(text);
}

QString displayName(MetricKind kind)
{
    switch (kind) {
    case MetricKind::storeImpressions: return QStringLiteral("Store impressions");
    case MetricKind::storePageViews: return QStringLiteral("Product page views");
    case MetricKind::firstDownloads: return QStringLiteral("First-time downloads");
    case MetricKind::searchClicks: return QStringLiteral("Google search clicks");
    case MetricKind::searchImpressions: return QStringLiteral("Google search impressions");
    }
    // Reached only for a value outside the enum's cases; the label is then empty.
    return {};
}

} // namespace QSCore
