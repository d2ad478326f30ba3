#include "application_views.h"

#include "companion/companion_views.h"
#include "research/research_views.h"
#include "shell/view_slots.h"
#include "workspace/workspace_views.h"
#include "studio/studio_views.h"

namespace Quillstar {

// Each call adds to the same table. Putting ViewSlots after a subsystem would let the shell's
// notice take that subsystem's kind.
ViewTable applicationViews()
{
    ViewTable table;
    ViewSlots::registerViews(table);
    WorkspaceViews::registerViews(table);
    CompanionViews::registerViews(table);
    ResearchViews::registerViews(table);
    StudioViews::registerViews(table);
    return table;
}

} // namespace Quillstar
