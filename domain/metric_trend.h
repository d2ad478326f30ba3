#pragma once

#include "domain/metric_kind.h"

#include <QHash>

#include <optional>

namespace QSCore {

// The sums of one kind over a later (`recent`) and an earlier (`prior`) window.
struct MetricTrend {
    MetricKind kind = MetricKind::storeImpressions;
    double recent = 0;
    double prior = 0;

    MetricKind id() const { return kind; }
    // The relative change; none when there is nothing to compare with.
    std::optional<double> change() const
    {
        if (!(prior > 0))
            return std::nullopt;
        return (recent - prior) / prior;
    }

    bool operator==(const MetricTrend&) const = default;
};

inline size_t qHash(const MetricTrend& trend, size_t seed = 0)
{
    return qHashMulti(seed, int(trend.kind), trend.recent, trend.prior);
}

} // namespace QSCore
