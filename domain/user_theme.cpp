/*
 * Names theme kinds and trends, and classifies a trend from the item counts of two windows.
 */
#include "user_theme.h"

namespace QSCore {

QString displayName(ThemeKind kind)
{
    switch (kind) {
    case ThemeKind::pain: return QStringLiteral("Pain");
    case ThemeKind::praise: return QStringLiteral("Praise");
    case ThemeKind::request: return QStringLiteral("Request");
    }
    return {};
}

QString displayName(ThemeTrend trend)
{
    switch (trend) {
    case ThemeTrend::growing: return QStringLiteral("Growing");
    case ThemeTrend::steady: return QStringLiteral("Steady");
    case ThemeTrend::shrinking: return QStringLiteral("Shrinking");
    case ThemeTrend::newTheme: return QStringLiteral("New");
    }
    return {};
}

// Recent 10 and prior 8 differ by 2, and 10 ≥ 1.25 × 8, so growing; recent 3 and prior 2 differ by
// only 1, so steady; recent 2 and prior 0 give growing. newTheme is never returned here.
ThemeTrend ThemeTrends::from(qint64 recent, qint64 prior)
{
    // In floating point, so that no count, however large, overflows.
    const double r = double(recent), p = double(prior);
    if (r - p >= 2 && r >= 1.25 * p)
        return ThemeTrend::growing;
    if (p - r >= 2 && p >= 1.25 * r)
        return ThemeTrend::shrinking;
    return ThemeTrend::steady;
}

} // namespace QSCore
