#include "research_views.h"

#include "schedule_view.h"
#include "shell/app_environment.h"
#include "shell/view_table.h"

namespace Quillstar::ResearchViews {

void registerViews(ViewTable& table)
{
    // The sheet closes itself once the schedule store has written the schedule.
    table.sheets[AppSheet::Kind::schedule] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) -> QDialog* {
        auto* view = new ScheduleView(sheet.productSubject(), *env.schedules, *env.ai, parent);
        view->setObjectName(QStringLiteral("scheduleSheet"));
        return view;
    };
}

} // namespace Quillstar::ResearchViews
