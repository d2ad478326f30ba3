#include "research_views.h"

#include "plan_review_view.h"
#include "schedule_view.h"

#include "data/action_store.h"
#include "host/app_environment.h"
#include "host/view_table.h"

namespace Quillstar::ResearchViews {

void registerViews(ViewTable& table)
{
    // The sheet closes itself once the schedule store has written the schedule.
    table.sheets[AppSheet::Kind::schedule] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) -> QDialog* {
        auto* view = new ScheduleView(sheet.productSubject(), *env.schedules, *env.ai, parent);
        view->setObjectName(QStringLiteral("scheduleSheet"));
        return view;
    };

    // The root view clears the preview once this sheet closes; nothing is stored before the user confirms.
    table.planReview = [](const AppEnvironment& env, const Payload& preview, QWidget* parent) -> QDialog* {
        auto* view = new PlanReviewView(
            *preview.get<PlanPreview>(), [env](const QList<GrowthAction>& chosen) { return env.actions->addPlan(chosen); }, parent);
        view->setObjectName(QStringLiteral("planReviewSheet"));
        return view;
    };
}

} // namespace Quillstar::ResearchViews
