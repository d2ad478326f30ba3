/*
 * Orders recommendations for display and moves one ID within a list of IDs. sorted sorts small
 * keys that carry each item's index, then copies the items out in that order.
 */
#include "priority_order.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace QSCore::PriorityOrder {

QList<Recommendation> sorted(const QList<Recommendation>& recommendations)
{
    // Ranked before unranked, smaller rank first, higher impact first, later
    // time first; a stable sort keeps the input order of what remains equal.
    struct Key {
        bool unranked;
        qint64 rank;
        int impact;
        double time;
        qsizetype index;
        // Negating impact and time turns the ascending tuple compare into higher impact first and
        // later first; unranked items all hold rank 0, so only impact and time separate them.
        auto tuple() const { return std::tuple(unranked, rank, -impact, -time); }
    };
    QList<Key> keys;
    keys.reserve(recommendations.size());
    for (qsizetype i = 0; i < recommendations.size(); ++i) {
        const Recommendation& r = recommendations[i];
        keys.push_back({!r.ownerRank.has_value(), r.ownerRank.value_or(0), int(r.userImpact), r.createdAt.seconds, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.tuple() < b.tuple(); });
    QList<Recommendation> result;
    result.reserve(keys.size());
    for (const Key& key : keys)
        result.push_back(recommendations[key.index]);
    return result;
}

QList<QUuid> moving(const QUuid& moved, const QUuid& before, const QList<QUuid>& order)
{
    if (moved == before || !order.contains(moved) || !order.contains(before))
        return order;
    QList<QUuid> result = order;
    // removeAll drops every copy of moved. Removing first shifts indices, so before's index is
    // looked up afterwards; for example, moving C before A in [A,B,C] gives [C,A,B].
    result.removeAll(moved);
    result.insert(result.indexOf(before), moved);
    return result;
}

} // namespace QSCore::PriorityOrder
