#include "application_views.h"

#include "shell/view_slots.h"

namespace Quillstar {

ViewTable applicationViews()
{
    ViewTable table;
    ViewSlots::registerViews(table);
    return table;
}

} // namespace Quillstar
