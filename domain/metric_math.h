#pragma once

#include "core/date.h"
#include "domain/metric_day.h"
#include "domain/metric_trend.h"

#include <QList>
#include <QString>

#include <optional>

namespace QSCore::MetricMath {

inline constexpr int days = 28;

// The UTC day of an instant, "yyyy-MM-dd".
QString dateString(Date instant);

// Per kind present in `metricDays`, the 29 days through today against the 28
// days before them.
QList<MetricTrend> trends(const QList<MetricDay>& metricDays, Date now);

// The 28 days from `around` on against the 28 days before it, for the first
// of first-time downloads, search clicks and page views with both sums above 0.
std::optional<MetricTrend> comparison(const QList<MetricDay>& metricDays, Date around);

} // namespace QSCore::MetricMath
