/*
 * Turns a product's action list into what the Plan tab draws: timing sections, the completed group
 * and the two parts of the Make a Post menu. Grouping decides each action's timing once and puts
 * it in a bucket per timing. It then keeps the four open buckets in a fixed order, sorting each in
 * open-action order. The post menu lists social candidates first, then anything unfinished that is
 * not already listed.
 */
#include "plan_sections.h"

#include "action_order.h"
#include "make_post_entry.h"

#include <QSet>
#include <array>

namespace Quillstar::PlanSections {

namespace {

const QString overdueTitle = QStringLiteral("Overdue");
const QString thisWeekTitle = QStringLiteral("This week");
const QString upcomingTitle = QStringLiteral("Upcoming");
const QString unscheduledTitle = QStringLiteral("Not scheduled");
const QString completedLeadIn = QStringLiteral("Completed (");
const QString openPostTail = QStringLiteral(" (open post)");

// Open sections appear in this order; completed is kept out and handled on its own.
constexpr std::array<ActionTiming, 4> openTimings = {
    ActionTiming::overdue, ActionTiming::thisWeek, ActionTiming::upcoming, ActionTiming::unscheduled,
};

MenuEntry entry(const GrowthAction& action)
{
    return {action, action.post ? action.title + openPostTail : action.title};
}

} // namespace

QString sectionTitle(ActionTiming timing)
{
    switch (timing) {
    case ActionTiming::overdue: return overdueTitle;
    case ActionTiming::thisWeek: return thisWeekTitle;
    case ActionTiming::upcoming: return upcomingTitle;
    case ActionTiming::unscheduled: return unscheduledTitle;
    // Completed has no section title here, so it falls through to an empty string; its heading
    // comes from completedTitle with the count.
    case ActionTiming::completed: break;
    }
    return {};
}

QString completedTitle(qsizetype count)
{
    return completedLeadIn + QString::number(count) + QLatin1Char(')');
}

Grouping group(const QList<GrowthAction>& actions, QSCore::Date now)
{
    // One bucket per timing, indexed by the timing's enum value.
    std::array<QList<GrowthAction>, 5> byTiming;
    for (const GrowthAction& action : actions)
        byTiming[std::size_t(action.timing(now))].append(action);

    Grouping grouping;
    grouping.hasOverdue = !byTiming[std::size_t(ActionTiming::overdue)].isEmpty();
    for (ActionTiming timing : openTimings) {
        QList<GrowthAction>& members = byTiming[std::size_t(timing)];
        // The count covers all four open buckets, so the header counts every unfinished action.
        grouping.openCount += int(members.size());
        if (!members.isEmpty())
            grouping.open.append({timing, sectionTitle(timing), ActionOrder::open(std::move(members))});
    }
    grouping.completed = ActionOrder::completed(std::move(byTiming[std::size_t(ActionTiming::completed)]));
    return grouping;
}

PostMenu postMenu(const QList<GrowthAction>& actions)
{
    QList<GrowthAction> social = MakePostEntry::candidates(actions);
    // Unfinished actions that already have a post are appended after the new-post candidates, so
    // they sit below them in the social section.
    for (const GrowthAction& action : actions) {
        if (!action.isComplete && action.post)
            social.append(action);
    }
    QSet<QUuid> listed;
    PostMenu menu;
    // Every social action is marked as listed, even past the cap of eight, so one that was cut off
    // does not show up again under the other section.
    for (const GrowthAction& action : social) {
        listed.insert(action.id);
        if (menu.social.size() < menuSectionLimit)
            menu.social.append(entry(action));
    }
    // The other section keeps the input order, not the open-action order.
    for (const GrowthAction& action : actions) {
        if (action.isComplete || listed.contains(action.id))
            continue;
        if (menu.other.size() < menuSectionLimit)
            menu.other.append(entry(action));
    }
    return menu;
}

} // namespace Quillstar::PlanSections
