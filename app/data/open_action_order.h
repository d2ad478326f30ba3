#pragma once

#include "core/date.h"

#include <QList>
#include <optional>

namespace Quillstar {

// The order in which the overview's next actions and the report's open
// actions are listed. Within a group, a smaller priority comes first, an
// action without one counting as 99; equal priorities (or none on both) go by
// creation time, earlier first. Priority 99 and no priority differ yet count
// alike, so neither comes before the other: they keep their stored order.
//
// That rule is not a strict weak ordering (a 99 made late, one without a
// priority and a 99 made early can stand in a circle), so no comparator can
// hand it to a sort. Instead the actions with 99 and those without keep the
// places the two kinds hold in the stored order, and each kind fills its own
// places by creation time.
namespace OpenActionOrder {

// An action without a priority sorts like this priority.
inline constexpr qint64 missingPriority = 99;

struct Entry {
    int group = 0; // lower groups first (the overview's timing rank)
    std::optional<qint64> priority;
    QSCore::Date createdAt;
};

// The positions of `entries` (given in stored order) in the order above;
// entries alike in every key keep their stored order.
QList<qsizetype> positions(const QList<Entry>& entries);

} // namespace OpenActionOrder

} // namespace Quillstar
