#pragma once

#include "data/growth_action.h"

#include <QList>

namespace Quillstar {

// The two orders the workspace shows actions in. Both are stable sorts on
// keys worked out once per action, so equal actions keep their store order.
namespace ActionOrder {

// An action without a priority sorts like this priority.
inline constexpr qint64 missingPriority = 99;

// Open actions: priority ascending (none counting as 99), then the earlier
// creation time first.
QList<GrowthAction> open(QList<GrowthAction> actions);

// Completed actions: the latest completion first; those without a completion
// time last.
QList<GrowthAction> completed(QList<GrowthAction> actions);

} // namespace ActionOrder

} // namespace Quillstar
