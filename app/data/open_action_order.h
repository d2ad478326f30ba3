#pragma once

#include "growth_action.h"

#include <QList>
#include <functional>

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

// `actions`, given in stored order, in the order above; `group` gives each
// action's group, lower groups first (the overview's timing rank), and
// without it all are in one. Actions alike in every key keep their stored order.
using Group = std::function<int(const GrowthAction&)>;
QList<const GrowthAction*> sorted(const QList<const GrowthAction*>& actions, const Group& group = {});

} // namespace OpenActionOrder

} // namespace Quillstar
