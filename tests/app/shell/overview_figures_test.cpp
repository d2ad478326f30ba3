/*
 * Checks the pure functions behind the overview: which actions are open, how timings rank, the
 * order of the next-actions list, the summary figures, per-product counts and the host taken from
 * a website. Actions are built against one fixed `now`, passed as pointer lists made by `refs`,
 * and read back as titles, so most tests compare orders.
 */
#include "shell/overview_figures.h"

#include "core/uuid.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

namespace Quillstar {

namespace {

using namespace OverviewFigures;

// Seconds per day; every offset below is in seconds.
constexpr double day = 86400;
// Passed to the functions in place of the clock, so each offset classifies the same way on every
// run.
const QSCore::Date now{757382400};

// An open action whose week starts `weekStartOffset` seconds from `now` (no
// week when absent), with a priority and a creation time.
GrowthAction action(const Product& product, const char* title, std::optional<double> weekStartOffset,
                    std::optional<qint64> priority, double createdOffset = -30 * day)
{
    // Creation defaults to 30 days before `now`; an absent priority stays absent rather than
    // becoming a number.
    GrowthAction action =
        Samples::action(product.id, QString::fromUtf8(title), {.createdAt = now.addingSeconds(createdOffset), .priority = priority});
    // With a week, timing follows where `planStart` falls against `now`: the tests use -10 days
    // for overdue, -1 day for this week and +3 days for upcoming; with no week the action is
    // unscheduled.
    if (weekStartOffset) {
        action.week = 1;
        action.planStart = now.addingSeconds(*weekStartOffset);
    }
    return action;
}

// The pointers point into `actions`, which must outlive the result and stay unchanged while it is
// used.
ActionRefs refs(const QList<GrowthAction>& actions)
{
    ActionRefs result;
    for (const GrowthAction& action : actions)
        result.append(&action);
    return result;
}

QStringList titles(const ActionRefs& actions)
{
    QStringList result;
    for (const GrowthAction* action : actions)
        result.append(action->title);
    return result;
}

// Stored order survives (priority 3 stays before priority 1), and both a completed action and one
// whose product is not in the product list are dropped.
TEST(OverviewFigures, OpenActionsKeepStoredOrderAndSkipDoneAndOrphanedOnes)
{
    const Product a = Samples::product("A");
    const Product deleted = Samples::product("Deleted");
    GrowthAction done = action(a, "done", std::nullopt, 1);
    done.isComplete = true;
    const QList<GrowthAction> actions = {
        action(a, "first", std::nullopt, 3), done, action(deleted, "orphan", std::nullopt, 1), action(a, "second", std::nullopt, 1),
    };
    EXPECT_EQ(titles(openActions({a}, actions)), (QStringList{"first", "second"}));
}

// Unscheduled ranks ahead of upcoming, so undated work is listed before work planned for later
// weeks.
TEST(OverviewFigures, TimingRanksPutUnscheduledBeforeUpcoming)
{
    EXPECT_EQ(timingRank(ActionTiming::overdue), 0);
    EXPECT_EQ(timingRank(ActionTiming::thisWeek), 1);
    EXPECT_EQ(timingRank(ActionTiming::unscheduled), 2);
    EXPECT_EQ(timingRank(ActionTiming::upcoming), 3);
    EXPECT_EQ(timingRank(ActionTiming::completed), 9);
}

// Sort key: timing rank, then lower priority number, then earlier creation. Priority 99 and an
// absent priority are never compared, so each kind keeps the slots it held in stored order and is
// sorted by creation only within them. In the 99s-and-nones case the run holds 99, none, 99, none;
// the 99s fill slots one and three by age and the nones slots two and four, giving 99 early, none
// early, 99 late, none late after `low`.
TEST(OverviewFigures, NextActionsOrder)
{
    const Product p = Samples::product("P");
    const double overdue = -10 * day, thisWeek = -1 * day, upcoming = 3 * day;
    struct Case {
        const char* name;
        QList<GrowthAction> stored;
        QStringList expected;
    };
    const Case cases[] = {
        {"timing rank beats priority",
         {action(p, "upcoming", upcoming, 1), action(p, "unscheduled", std::nullopt, 1), action(p, "this week", thisWeek, 3),
          action(p, "overdue", overdue, 3)},
         {"overdue", "this week", "unscheduled", "upcoming"}},
        {"priorities within a rank, none last",
         {action(p, "none", std::nullopt, std::nullopt), action(p, "low", std::nullopt, 3), action(p, "high", std::nullopt, 1)},
         {"high", "low", "none"}},
        {"equal priorities by creation time",
         {action(p, "later", std::nullopt, 2, -1 * day), action(p, "earlier", std::nullopt, 2, -5 * day)},
         {"earlier", "later"}},
        {"both without priority by creation time",
         {action(p, "later", std::nullopt, std::nullopt, -1 * day), action(p, "earlier", std::nullopt, std::nullopt, -5 * day)},
         {"earlier", "later"}},
        {"priority 99 and none made at the same time keep stored order",
         {action(p, "none", std::nullopt, std::nullopt, -2 * day), action(p, "99", std::nullopt, 99, -2 * day)},
         {"none", "99"}},
        {"priority 99 and none keep stored order the other way round",
         {action(p, "99", std::nullopt, 99, -2 * day), action(p, "none", std::nullopt, std::nullopt, -2 * day)},
         {"99", "none"}},
        {"priority 99 made later stays before none made earlier",
         {action(p, "99", std::nullopt, 99, -1 * day), action(p, "none", std::nullopt, std::nullopt, -5 * day)},
         {"99", "none"}},
        {"none made later stays before priority 99 made earlier",
         {action(p, "none", std::nullopt, std::nullopt, -1 * day), action(p, "99", std::nullopt, 99, -5 * day)},
         {"none", "99"}},
        {"99s and nones each by creation time in the places they hold",
         {action(p, "99 late", std::nullopt, 99, -1 * day), action(p, "none late", std::nullopt, std::nullopt, -2 * day),
          action(p, "99 early", std::nullopt, 99, -5 * day), action(p, "none early", std::nullopt, std::nullopt, -6 * day),
          action(p, "low", std::nullopt, 3, 0)},
         {"low", "99 early", "none early", "99 late", "none late"}},
        {"identical keys keep stored order",
         {action(p, "b", thisWeek, 1, -2 * day), action(p, "a", thisWeek, 1, -2 * day), action(p, "c", thisWeek, 1, -2 * day)},
         {"b", "a", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titles(nextActions(refs(c.stored), now)), c.expected) << c.name;
}

TEST(OverviewFigures, NextActionsSortsLongListsConsistently)
{
    // Mixed absent and 99 priorities over many actions. Every pair that the
    // order ranks comes out ranked; priority 99 and none are never ranked, and
    // where each of the two kinds stands follows the stored order.
    const Product p = Samples::product("P");
    QList<GrowthAction> actions;
    // Every third action is unscheduled and the others start -(i % 20) days from now; priority is
    // absent when i % 4 == 0, else 99 for odd i and i % 5 for even i; creation is -(i % 7) days.
    // So i = 6 is unscheduled with priority 1, created -6 days.
    for (int i = 0; i < 200; ++i)
        actions.append(action(p, "x", i % 3 ? std::optional<double>(-(i % 20) * day) : std::nullopt,
                              i % 4 == 0 ? std::nullopt : std::optional<qint64>(i % 2 ? 99 : i % 5), -(i % 7) * day));
    const ActionRefs sorted = nextActions(refs(actions), now);
    ASSERT_EQ(sorted.size(), actions.size());
    const auto rank = [](const GrowthAction& a) { return timingRank(a.timing(now)); };
    // Absent maps to 99, so 99 and none share one run key and the check below lets either precede
    // the other.
    const auto run = [&](const GrowthAction& a) { return std::pair(rank(a), a.priority.value_or(99)); };
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        for (qsizetype j = i + 1; j < sorted.size(); ++j) {
            const GrowthAction& a = *sorted[i];
            const GrowthAction& b = *sorted[j];
            ASSERT_LE(run(a), run(b));
            // Creation order binds only actions of the same kind within one run.
            if (run(a) == run(b) && a.priority.has_value() == b.priority.has_value())
                ASSERT_LE(a.createdAt, b.createdAt);
        }
    }
    // Within each run, the kinds (99 or none) follow one another as they were stored.
    for (const GrowthAction* first : sorted) {
        // Kinds of this run, read once in stored and once in sorted order; the check repeats for
        // each member of the run.
        QList<bool> storedKinds, sortedKinds;
        for (const GrowthAction& a : actions)
            if (run(a) == run(*first))
                storedKinds.append(a.priority.has_value());
        for (const GrowthAction* a : sorted)
            if (run(*a) == run(*first))
                sortedKinds.append(a->priority.has_value());
        ASSERT_EQ(sortedKinds, storedKinds);
    }
}

// Completions count by date alone: a completion time at or after `now` minus 604800 seconds (seven
// days) counts, whatever the product or `isComplete`; open and due figures come only from the open
// list.
TEST(OverviewFigures, FiguresCountAtTheWeekBoundary)
{
    const Product p = Samples::product("P");
    const Product deleted = Samples::product("Deleted");
    // `isComplete` is set apart from the date so a dated but reopened action can be made.
    auto completedAt = [&](const Product& owner, std::optional<double> offset, bool isComplete = true) {
        GrowthAction a = action(owner, "done", std::nullopt, std::nullopt);
        a.isComplete = isComplete;
        if (offset)
            a.completedAt = now.addingSeconds(*offset);
        return a;
    };
    const QList<GrowthAction> all = {
        completedAt(p, -604800),                  // exactly a week ago: counts
        completedAt(p, -604801),                  // a second earlier: does not
        completedAt(p, std::nullopt),             // no completion time: never
        completedAt(deleted, -1 * day),           // product deleted: still counts
        completedAt(p, 2 * day),                  // in the future: counts
        completedAt(p, -1 * day, false),          // reopened but still dated: counts (isComplete is not consulted)
        action(p, "overdue", -10 * day, 1),
        action(p, "this week", -1 * day, 1),
        action(p, "upcoming", 3 * day, 1),
        action(p, "unscheduled", std::nullopt, 1),
        action(deleted, "orphan overdue", -10 * day, 1),
    };
    // Left at its default status it counts as one to review; passed twice below it adds 2, while
    // the planned one adds nothing.
    ResearchFinding waiting{.productID = deleted.id};
    ResearchFinding selected{.productID = p.id};
    selected.status = ResearchStatus::planned;
    const ActionRefs open = openActions({p}, all);
    // Open: four actions of `p` plus the reopened one = 5, the orphan being outside `open`. Due:
    // overdue and this week = 2. Completed: the week-old, the deleted product's, the future and
    // the reopened ones = 4.
    const Figures figures = OverviewFigures::figures(open, all, {waiting, selected, waiting}, now);
    EXPECT_EQ(figures.openActions, 5); // the reopened one is open too
    EXPECT_EQ(figures.dueNow, 2);
    EXPECT_EQ(figures.completedInSevenDays, 4);
    EXPECT_EQ(figures.channelsToReview, 2); // new findings, of deleted products too
}

// `p` has a and b open and one done; `other` has one open and none done.
TEST(OverviewFigures, ProductCountsAddUpToAllItsActions)
{
    const Product p = Samples::product("P");
    const Product other = Samples::product("Other");
    GrowthAction done = action(p, "done", std::nullopt, 1);
    done.isComplete = true;
    const QList<GrowthAction> actions = {action(p, "a", std::nullopt, 1), done, action(p, "b", 1 * day, 2),
                                         action(other, "c", std::nullopt, 1)};
    QList<ResearchFinding> findings;
    for (const ResearchStatus status : {ResearchStatus::new_, ResearchStatus::planned, ResearchStatus::planned,
                                        ResearchStatus::later, ResearchStatus::notRelevant}) {
        ResearchFinding finding{.productID = p.id};
        finding.status = status;
        findings.append(finding);
    }
    const auto counts = productCounts(actions, findings);
    EXPECT_EQ(counts.value(p.id), (ProductCounts{2, 1, 2, 1}));
    EXPECT_EQ(counts.value(other.id), (ProductCounts{1, 0}));
    // An id with no actions or findings yields default counts, equal to zeros.
    EXPECT_EQ(counts.value(QSCore::newUuid()), (ProductCounts{0, 0}));
}

// A host comes only from a link with a scheme and a host; its case is kept and port and path are
// dropped, while a bare domain, an empty host and a file link give none.
TEST(OverviewFigures, WebsiteHost)
{
    const struct {
        const char* website;
        std::optional<QString> host;
    } cases[] = {
        {"https://lumennotes.app", QStringLiteral("lumennotes.app")},
        {"http://Example.com:8080/path?q=1", QStringLiteral("Example.com")},
        {"", std::nullopt},
        {"lumennotes.app", std::nullopt}, // no scheme: a path
        {"https://", std::nullopt},
        {"not a link", std::nullopt},
        {"file:///Users/me", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(websiteHost(QString::fromUtf8(c.website)), c.host) << c.website;
}

} // namespace

} // namespace Quillstar
