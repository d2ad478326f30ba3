#include "open_action_order.h"

#include <algorithm>
#include <utility>

namespace Quillstar::OpenActionOrder {

namespace {

struct Entry {
    int group = 0;
    std::optional<qint64> priority;
    QSCore::Date createdAt;
};

qint64 effectivePriority(const Entry& entry)
{
    return entry.priority.value_or(missingPriority);
}

QList<qsizetype> positions(const QList<Entry>& entries)
{
    QList<qsizetype> order(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        order[i] = i;
    // Group and priority as counted first; within one such run the stored
    // order still stands.
    const auto runKey = [&](qsizetype i) { return std::pair(entries[i].group, effectivePriority(entries[i])); };
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return runKey(a) < runKey(b); });

    const auto byCreation = [&](qsizetype a, qsizetype b) { return entries[a].createdAt < entries[b].createdAt; };
    for (auto run = order.begin(); run != order.end();) {
        const auto end = std::find_if(run, order.end(), [&](qsizetype i) { return runKey(i) != runKey(*run); });
        // A run holds one kind, or 99s and actions without a priority mixed:
        // each kind is put in creation order within the places it holds.
        for (const bool present : {true, false}) {
            QList<qsizetype*> places;
            QList<qsizetype> kind;
            for (auto it = run; it != end; ++it) {
                if (entries[*it].priority.has_value() == present) {
                    places.append(&*it);
                    kind.append(*it);
                }
            }
            std::stable_sort(kind.begin(), kind.end(), byCreation);
            for (qsizetype i = 0; i < kind.size(); ++i)
                *places[i] = kind[i];
        }
        run = end;
    }
    return order;
}

} // namespace

QList<const GrowthAction*> sorted(const QList<const GrowthAction*>& actions, const Group& group)
{
    QList<Entry> entries;
    entries.reserve(actions.size());
    for (const GrowthAction* action : actions)
        entries.append({group ? group(*action) : 0, action->priority, action->createdAt});
    QList<const GrowthAction*> result;
    result.reserve(actions.size());
    for (const qsizetype position : positions(entries))
        result.append(actions[position]);
    return result;
}

} // namespace Quillstar::OpenActionOrder
