/*
 * Sorts action lists into the two display orders. Each action is keyed once, and the keys are
 * stable-sorted together with their original positions.
 */
#include "action_order.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace Quillstar::ActionOrder {

namespace {

// Sorts key and index pairs instead of the actions, then moves each action out of the by-value
// input in key order. Each index occurs once, so each action is moved exactly once.
template <class Key>
QList<GrowthAction> sortedBy(QList<GrowthAction> actions, Key key)
{
    using KeyValue = decltype(key(actions.front()));
    struct Keyed {
        KeyValue key;
        qsizetype index;
    };
    QList<Keyed> keyed;
    keyed.reserve(actions.size());
    for (qsizetype i = 0; i < actions.size(); ++i)
        keyed.append({key(actions[i]), i});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    QList<GrowthAction> sorted;
    sorted.reserve(actions.size());
    for (const Keyed& entry : keyed)
        sorted.append(std::move(actions[entry.index]));
    return sorted;
}

} // namespace

QList<GrowthAction> open(QList<GrowthAction> actions)
{
    if (actions.isEmpty())
        return actions;
    return sortedBy(std::move(actions), [](const GrowthAction& action) {
        // The tuple compares priority first, then creation seconds. Priority 2 created at 100
        // sorts before no priority (99) created at 50.
        return std::tuple(action.priority.value_or(missingPriority), action.createdAt.seconds);
    });
}

QList<GrowthAction> completed(QList<GrowthAction> actions)
{
    if (actions.isEmpty())
        return actions;
    // Latest first: the negated time, and an absent time as the distant past.
    return sortedBy(std::move(actions), [](const GrowthAction& action) {
        // A completion at 200 gives -200 and sorts before one at 100 (-100). An action with no
        // completion time gives infinity and follows every finite key.
        return action.completedAt ? -action.completedAt->seconds : std::numeric_limits<double>::infinity();
    });
}

} // namespace Quillstar::ActionOrder
