/*
 * Checks how the plan view groups growth actions. Open actions fall into Overdue, This week,
 * Upcoming and Not scheduled sections relative to a fixed now; completed ones go to a list of
 * their own; and a separate menu offers actions for posting. The planned helper gives every action
 * the same plan start and a week number, so the section an action lands in follows from those two
 * values. Each section sorts by priority and then by creation time, and the completed list sorts
 * by completion time, newest first.
 */
#include "workspace/plan_sections.h"

#include "tests/app/workspace/workspace_fixture.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using namespace WorkspaceTest;

namespace {

const QUuid productID = QSCore::newUuid();
// A fixed now keeps the sections from depending on when the tests run.
const QSCore::Date now = at("2025-03-20T12:00:00Z");
const QSCore::Date planStart = at("2025-03-17T00:00:00Z"); // week 1 holds `now`

// Builds an open action with an empty channel, so it never counts as social in the post menu.
GrowthAction planned(const char* title, std::optional<qint64> week, std::optional<qint64> priority = std::nullopt,
                     QSCore::Date created = at("2025-03-01T10:00:00Z"))
{
    GrowthAction a = withPriority(action(productID, title, "", created), priority);
    a.week = week;
    a.planStart = planStart;
    return a;
}

QList<QString> sectionTitles(const PlanSections::Grouping& grouping)
{
    QList<QString> list;
    for (const PlanSections::Section& section : grouping.open)
        list.append(section.title);
    return list;
}

TEST(PlanSections, GroupsByTimingInTheFixedOrderLeavingEmptySectionsOut)
{
    const QList<GrowthAction> actions{
        planned("no week", std::nullopt), planned("week 0", 0),   planned("week -1", -1), planned("upcoming", 2),
        planned("this week", 1),          planned("overdue", 1),
    };
    // Only the sixth action's plan start moves, back to early March, which puts its week 1 before
    // now. It alone becomes overdue, while "this week" keeps week 1 of the shared start.
    QList<GrowthAction> withOverdue = actions;
    withOverdue[5].planStart = at("2025-03-01T00:00:00Z");
    withOverdue.append(completed(planned("done", 1), at("2025-03-18T00:00:00Z")));

    const PlanSections::Grouping grouping = PlanSections::group(withOverdue, now);
    EXPECT_EQ(sectionTitles(grouping), (QList<QString>{"Overdue", "This week", "Upcoming", "Not scheduled"}));
    EXPECT_EQ(titles(grouping.open[0].actions), QStringList{"overdue"});
    // Weeks 0 and -1 fall before week 1, yet they land under Not scheduled with the action that
    // has no week, in input order, and not under Overdue.
    EXPECT_EQ(titles(grouping.open[3].actions), (QStringList{"no week", "week 0", "week -1"}));
    // The count covers the six open actions across all sections and leaves out the completed one.
    EXPECT_EQ(grouping.openCount, 6);
    EXPECT_TRUE(grouping.hasOverdue);
    EXPECT_EQ(titles(grouping.completed), QStringList{"done"});
    EXPECT_EQ(PlanSections::completedTitle(grouping.completed.size()), "Completed (1)");

    // A completed action without a completion time still goes to the completed list, leaving no
    // open section and no overdue flag.
    const PlanSections::Grouping allDone = PlanSections::group({completed(planned("a", 1), std::nullopt)}, now);
    EXPECT_TRUE(allDone.open.isEmpty());
    EXPECT_EQ(allDone.openCount, 0);
    EXPECT_FALSE(allDone.hasOverdue);
}

TEST(PlanSections, SortsSectionsByPriorityThenAgeAndCompletedNewestFirst)
{
    const QList<GrowthAction> open{
        planned("p3", 1, 3),
        planned("none", 1, std::nullopt, at("2025-01-01T00:00:00Z")),
        planned("p1", 1, 1),
        planned("p2 late", 1, 2, at("2025-03-05T00:00:00Z")),
        planned("p2 early", 1, 2, at("2025-03-02T00:00:00Z")),
        planned("p2 tie a", 1, 2, at("2025-03-03T00:00:00Z")),
        planned("p2 tie b", 1, 2, at("2025-03-03T00:00:00Z")),
        // A stored 99 sorts with the absent priorities, by creation time.
        planned("p99 older", 1, 99, at("2024-12-01T00:00:00Z")),
    };
    // Among equal priorities the older creation time wins, and the equal 3 March pair keeps its
    // input order. "p99 older" was created before "none", so it leads the unprioritised pair.
    EXPECT_EQ(titles(PlanSections::group(open, now).open.front().actions),
              (QStringList{"p1", "p2 early", "p2 tie a", "p2 tie b", "p2 late", "p3", "p99 older", "none"}));

    const QList<GrowthAction> done{
        completed(planned("no time a", 1), std::nullopt),
        completed(planned("older", 1), at("2025-03-10T00:00:00Z")),
        completed(planned("no time b", 1), std::nullopt),
        completed(planned("newest", 1), at("2025-03-19T00:00:00Z")),
    };
    // Actions without a completion time follow all timed ones, in input order.
    EXPECT_EQ(titles(PlanSections::group(done, now).completed), (QStringList{"newest", "older", "no time a", "no time b"}));
}

TEST(PlanSections, PostMenuListsSocialActionsThenOthersEachAtMostEight)
{
    QList<GrowthAction> actions;
    // Ten unscheduled actions on one platform channel, one second apart, so their order follows
    // creation time.
    for (int i = 0; i < 10; ++i)
        actions.append(planned(qPrintable(QStringLiteral("social %1").arg(i)), std::nullopt, std::nullopt,
                               at("2025-03-01T10:00:00Z").addingSeconds(i)));
    for (GrowthAction& a : actions)
        a.channel = QStringLiteral("Instagram");
    actions.append(withPost(planned("with post", 1)));
    actions.append(completed(withPost(planned("done with post", 1)), std::nullopt));
    actions.append(planned("newsletter", 1));

    // The ten social candidates are cut to the eight earliest created, so "social 8" and "social
    // 9" are missing.
    const PlanSections::PostMenu menu = PlanSections::postMenu(actions);
    ASSERT_EQ(menu.social.size(), 8);
    EXPECT_EQ(menu.social.front().text, "social 0");
    EXPECT_EQ(menu.social.back().text, "social 7");
    // The two candidates cut off, the post and the completed action are not listed below.
    ASSERT_EQ(menu.other.size(), 1);
    EXPECT_EQ(menu.other.front().text, "newsletter");

    // An action that already has a post is listed among the social entries, marked "(open post)",
    // even though its channel is empty.
    const PlanSections::PostMenu small = PlanSections::postMenu({withPost(planned("with post", 1)), planned("newsletter", 1)});
    ASSERT_EQ(small.social.size(), 1);
    EXPECT_EQ(small.social.front().text, "with post (open post)");
    // Empty input gives two empty lists.
    EXPECT_TRUE(PlanSections::postMenu({}).social.isEmpty());
    EXPECT_TRUE(PlanSections::postMenu({}).other.isEmpty());
}

} // namespace
