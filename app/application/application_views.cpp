#include "application_views.h"

#include "research/research_views.h"
#include "shell/view_slots.h"
#include "workspace/workspace_views.h"

namespace Quillstar {

ViewTable applicationViews()
{
    ViewTable table;
    ViewSlots::registerViews(table);
    ResearchViews::registerViews(table);
    WorkspaceViews::registerViews(table);
    return table;
}

} // namespace Quillstar
