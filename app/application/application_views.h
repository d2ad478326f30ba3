#pragma once

#include "host/view_table.h"

namespace Quillstar {

// Every subsystem's screens and sheets: the shell's first, then each
// subsystem's registration in turn, so a subsystem's view replaces the
// shell's notice for its kind. A subsystem joins with one line here.
ViewTable applicationViews();

} // namespace Quillstar
