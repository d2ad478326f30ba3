/*
 * Turns a rating level into its plain, fit and risk labels.
 */
#include "rating_level.h"

namespace QSCore {

QString displayName(RatingLevel level)
{
    switch (level) {
    case RatingLevel::low: return QStringLiteral("Low");
    case RatingLevel::medium: return QStringLiteral("Medium");
    case RatingLevel::high: return QStringLiteral("High");
    }
    return {};
}

QString fitLabel(RatingLevel level)
{
    switch (level) {
    case RatingLevel::low: return QStringLiteral("Weak fit");
    case RatingLevel::medium: return QStringLiteral("Partial fit");
    case RatingLevel::high: return QStringLiteral("Strong fit");
    }
    // A value outside the enum gets empty text, here and in displayName.
    return {};
}

QString riskLabel(RatingLevel level)
{
    // This builds on displayName, so high gives "High risk". An out-of-range value gives " risk".
    return displayName(level) + QStringLiteral(" risk");
}

} // namespace QSCore
