#include "application_views.h"

#include "shell/view_slots.h"
#include "studio/studio_views.h"

namespace Quillstar {

ViewTable applicationViews()
{
    ViewTable table;
    ViewSlots::registerViews(table);
    StudioViews::registerViews(table);
    return table;
}

} // namespace Quillstar
