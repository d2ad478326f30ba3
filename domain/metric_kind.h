#pragma once

#include "core/all_cases.h"
#include "core/json_codec.h"

#include <QString>

#include <array>
#include <optional>

namespace QSCore {

// The daily store and search figures the metric connectors read. The order
// is the order trends are reported in.
enum class MetricKind { storeImpressions, storePageViews, firstDownloads, searchClicks, searchImpressions };

QString rawValue(MetricKind kind);
std::optional<MetricKind> metricKind(QStringView text);
QString displayName(MetricKind kind);

namespace Json {
template <> struct EnumText<MetricKind> {
    static constexpr std::pair<MetricKind, const char*> items[] = {
        {MetricKind::storeImpressions, "storeImpressions"},
        {MetricKind::storePageViews, "storePageViews"},
        {MetricKind::firstDownloads, "firstDownloads"},
        {MetricKind::searchClicks, "searchClicks"},
        {MetricKind::searchImpressions, "searchImpressions"},
    };
};
} // namespace Json

} // namespace QSCore
