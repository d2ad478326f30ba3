/*
 * Works out the overview's counts from the stores' lists without copying them. openActions filters
 * the action list down to pointers, which nextActions then orders and figures counts.
 * productCounts tallies each product's actions and findings into one map. timingRank supplies the
 * sort order, and websiteHost reduces a product's website text to its host for the product card.
 */
#include "overview_figures.h"

#include "core/url_parts.h"
#include "data/open_action_order.h"

#include <QSet>
#include <algorithm>

namespace Quillstar::OverviewFigures {

ActionRefs openActions(const QList<Product>& products, const QList<GrowthAction>& actions)
{
    // A set of product IDs turns each action's membership check into a hash lookup instead of a
    // scan of the products. Actions whose product no longer exists fail the lookup and are left
    // out.
    QSet<QUuid> productIDs;
    productIDs.reserve(products.size());
    for (const Product& product : products)
        productIDs.insert(product.id);
    ActionRefs open;
    for (const GrowthAction& action : actions) {
        if (!action.isComplete && productIDs.contains(action.productID))
            open.append(&action);
    }
    return open;
}

// Lower ranks sort first. Completed gets 9, after every open timing, and the return after the
// switch gives any other enum value the same 9.
int timingRank(ActionTiming timing)
{
    switch (timing) {
    case ActionTiming::overdue: return 0;
    case ActionTiming::thisWeek: return 1;
    case ActionTiming::unscheduled: return 2;
    case ActionTiming::upcoming: return 3;
    case ActionTiming::completed: return 9;
    }
    return 9;
}

ActionRefs nextActions(const ActionRefs& open, QSCore::Date now)
{
    // Each action's timing is worked out once, at `now`.
    return OpenActionOrder::sorted(open, [now](const GrowthAction& action) { return timingRank(action.timing(now)); });
}

Figures figures(const ActionRefs& open, const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings,
                QSCore::Date now)
{
    Figures result;
    // open is already filtered, so its size is the open count.
    result.openActions = int(open.size());
    for (const GrowthAction* action : open) {
        const ActionTiming timing = action->timing(now);
        if (timing == ActionTiming::overdue || timing == ActionTiming::thisWeek)
            ++result.dueNow;
    }
    // For example, at now = 1,000,000 seconds the span starts at 395,200. An action completed at
    // exactly that second still counts.
    const QSCore::Date weekStart = now.addingSeconds(-secondsPerWeek);
    for (const GrowthAction& action : actions) {
        // Only completedAt is looked at here: actions without a completion time are skipped,
        // whatever their isComplete flag says.
        if (action.completedAt && *action.completedAt >= weekStart)
            ++result.completedInSevenDays;
    }
    result.channelsToReview = int(std::count_if(findings.begin(), findings.end(),
                                                [](const ResearchFinding& f) { return f.status == ResearchStatus::new_; }));
    return result;
}

QHash<QUuid, ProductCounts> productCounts(const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings)
{
    QHash<QUuid, ProductCounts> counts;
    for (const GrowthAction& action : actions) {
        // operator[] inserts a zeroed entry the first time an ID is seen. So the map holds only
        // products with at least one action, planned finding or new finding.
        ProductCounts& product = counts[action.productID];
        // The condition picks which counter to bump, and the increment goes through the reference
        // into the map.
        ++(action.isComplete ? product.done : product.open);
    }
    for (const ResearchFinding& finding : findings) {
        if (finding.status == ResearchStatus::planned)
            ++counts[finding.productID].channels;
        else if (finding.status == ResearchStatus::new_)
            ++counts[finding.productID].toReview;
    }
    return counts;
}

std::optional<QString> websiteHost(const QString& website)
{
    const auto parts = QSCore::UrlParts::parse(website);
    // An unparsable text, or one with no host or an empty host, gives no value. The card then
    // shows no host line.
    if (!parts || !parts->host || parts->host->isEmpty())
        return std::nullopt;
    return parts->host;
}

} // namespace Quillstar::OverviewFigures
