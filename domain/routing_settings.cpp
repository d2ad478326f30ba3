/*
 * Supplies the label and the one-sentence explanation shown for each routing strategy; values
 * outside the enum get empty text.
 */
#include "routing_settings.h"

namespace QSCore {

QString displayName(RoutingStrategy strategy)
{
    switch (strategy) {
    case RoutingStrategy::plansFirst: return QStringLiteral("Plans first");
    case RoutingStrategy::spreadPlans: return QStringLiteral("Spread across plans");
    case RoutingStrategy::fastest: return QStringLiteral("Fastest");
    }
    return {};
}

QString explanation(RoutingStrategy strategy)
{
    switch (strategy) {
    case RoutingStrategy::plansFirst:
        return QStringLiteral("Uses your plans in order, then the cheapest API key you've turned on.");
    case RoutingStrategy::spreadPlans:
        return QStringLiteral(
            "Sends each job to the plan you've used least this week, so no single plan runs out early.");
    // This matches rank: fastest sorts plans and keys together, so a quicker key can come before
    // any plan.
    case RoutingStrategy::fastest:
        return QStringLiteral("Uses whichever connection has finished this kind of job quickest. This can spend "
                              "API credit before plan usage.");
    }
    return {};
}

} // namespace QSCore
