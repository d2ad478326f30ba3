/*
 * Sums daily metric values over windows of `days` days. This compares the latest period with the
 * one before it, or the period after an instant with the period before it. Window bounds are found
 * by moving an instant by whole days and taking its UTC day text. Values are then compared as
 * YYYY-MM-DD strings, including the start day and excluding the end day.
 */
#include "metric_math.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace QSCore::MetricMath {

namespace {

constexpr double secondsPerDay = 86'400;

// Day texts have a fixed width, so plain text order is calendar order.
double windowSum(const QList<MetricDay>& metricDays, MetricKind kind, Date start, Date end)
{
    // Because the bounds become day texts, the start's whole day is included and the end's whole
    // day is excluded, whatever the time of either instant.
    const QString from = dateString(start);
    const QString to = dateString(end);
    double sum = 0;
    for (const MetricDay& day : metricDays)
        if (day.kind == kind && day.date >= from && day.date < to)
            sum += day.value;
    return sum;
}

// Moves by fixed 86,400-second days, which match UTC calendar days.
Date movedByDays(Date instant, int dayCount)
{
    return instant.addingSeconds(dayCount * secondsPerDay);
}

} // namespace

QString dateString(Date instant)
{
    // Whole seconds toward minus infinity keep an instant a hair before
    // midnight on its own day.
    const double unix = std::floor(instant.unixSeconds());
    // Converting in UTC means the day does not depend on the machine's time zone.
    const QDate date = QDateTime::fromSecsSinceEpoch(qint64(unix), Qt::UTC).date();
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QList<MetricTrend> trends(const QList<MetricDay>& metricDays, Date now)
{
    QList<MetricTrend> result;
    // Kinds are reported in enum order. A kind with no stored day at all is left out rather than
    // reported as zero.
    for (const MetricKind kind : allCases<MetricKind>) {
        const bool present = std::any_of(metricDays.begin(), metricDays.end(),
                                         [kind](const MetricDay& day) { return day.kind == kind; });
        if (!present)
            continue;
        // The current window runs from `days` days before now through today's whole day. The
        // previous window ends just before the current one starts.
        result.append({kind, windowSum(metricDays, kind, movedByDays(now, -days), movedByDays(now, 1)),
                       windowSum(metricDays, kind, movedByDays(now, -2 * days), movedByDays(now, -days))});
    }
    return result;
}

std::optional<MetricTrend> comparison(const QList<MetricDay>& metricDays, Date around)
{
    // Kinds are tried in this order of preference, and the first with a positive total on both
    // sides wins. The "after" total fills the current slot and the "before" total fills the
    // previous slot.
    for (const MetricKind kind : {MetricKind::firstDownloads, MetricKind::searchClicks, MetricKind::storePageViews}) {
        const double before = windowSum(metricDays, kind, movedByDays(around, -days), around);
        const double after = windowSum(metricDays, kind, around, movedByDays(around, days));
        if (before > 0 && after > 0)
            return MetricTrend{kind, after, before};
    }
    return std::nullopt;
}

} // namespace QSCore::MetricMath
