#pragma once

#include "data/growth_action.h"

#include <QList>

namespace Quillstar {

// The planned actions that ask for a social post not made yet.
namespace MakePostEntry {

// Whether the channel or the title of the action names a social platform.
bool namesPlatform(const GrowthAction& action);

// The unfinished actions without a post that name a platform, best first
// (the open-action order).
QList<GrowthAction> candidates(const QList<GrowthAction>& actions);

} // namespace MakePostEntry

} // namespace Quillstar
