/*
 * Tests SetupProgress, a checklist built from the privacy acknowledgement, AI readiness and an
 * optional portfolio entry. It reports which steps are done, the next required step, completeness
 * and the count of required steps done. For each step it can give a blocker naming the missing
 * prerequisite. The expected results show that steps are judged independently: a later step can be
 * done while an earlier one is not.
 */
#include "domain/setup_progress.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

using S = SetupStep;

// Goal and schedule can each be absent, present but unconfirmed, or confirmed.
enum class State { none, unconfirmed, confirmed };

// A product entry with only what the checklist reads set.
PortfolioEntry entry(bool code, State goal, State schedule, bool lastRun, qint64 waiting)
{
    // code adds one empty CodeLocation, confirmed sets confirmedAt, and waiting sets the count of
    // waiting recommendations.
    PortfolioEntry e;
    if (code)
        e.locations.append(CodeLocation{});
    if (goal != State::none) {
        e.goal = ProductGoal{};
        if (goal == State::confirmed)
            e.goal->confirmedAt = Date{1};
    }
    if (schedule != State::none) {
        e.schedule = RunSchedule{};
        if (schedule == State::confirmed)
            e.schedule->confirmedAt = Date{2};
    }
    if (lastRun)
        e.lastRun = ProductRun{};
    e.waitingRecommendations = waiting;
    return e;
}

constexpr State none = State::none, unconfirmed = State::unconfirmed, confirmed = State::confirmed;

} // namespace

TEST(SetupProgress, StepsDoneNextAndCounts)
{
    struct Case {
        const char* name;
        bool acknowledged;
        bool readyAI;
        std::optional<PortfolioEntry> entry;
        QSet<SetupStep> done;
        std::optional<SetupStep> next;
        int requiredDone;
    };
    const PortfolioEntry everything = entry(true, confirmed, confirmed, true, 0);
    // A product is done whenever an entry exists, and goal and schedule only once confirmed. A
    // first run is done with a last run or any waiting recommendation. Code is optional, so it
    // never counts towards requiredDone and next skips it. next is the first undone step among
    // privacy, ai, product, goal, schedule and firstRun. In "code only", product and code are
    // done, but the count is 1.
    const Case cases[] = {
        {"nothing", false, false, std::nullopt, {}, S::privacy, 0},
        {"goal confirmed, not acknowledged", false, false, entry(false, confirmed, none, false, 0),
         {S::product, S::goal}, S::privacy, 2},
        {"all but code", true, true, entry(false, confirmed, confirmed, true, 0),
         {S::privacy, S::ai, S::product, S::goal, S::schedule, S::firstRun}, std::nullopt, 6},
        {"everything", true, true, everything, {S::privacy, S::ai, S::product, S::code, S::goal, S::schedule, S::firstRun},
         std::nullopt, 6},
        {"code only", false, false, entry(true, unconfirmed, none, false, 0), {S::product, S::code}, S::privacy, 1},
        {"waiting recommendations count as a first run", true, true, entry(false, none, none, false, 1),
         {S::privacy, S::ai, S::product, S::firstRun}, S::goal, 4},
        {"no last run, none waiting", true, true, entry(false, none, none, false, 0),
         {S::privacy, S::ai, S::product}, S::goal, 3},
        {"a last run", true, true, entry(false, none, none, true, 0), {S::privacy, S::ai, S::product, S::firstRun},
         S::goal, 4},
        {"unconfirmed schedule", true, true, entry(false, confirmed, unconfirmed, false, 0),
         {S::privacy, S::ai, S::product, S::goal}, S::schedule, 4},
    };
    for (const Case& c : cases) {
        const SetupProgress progress(c.acknowledged, c.readyAI, c.entry);
        EXPECT_EQ(progress.done(), c.done) << c.name;
        EXPECT_EQ(progress.next(), c.next) << c.name;
        EXPECT_EQ(progress.isComplete(), !c.next) << c.name;
        EXPECT_EQ(progress.requiredDone(), c.requiredDone) << c.name;
        for (SetupStep step : allSetupSteps)
            EXPECT_EQ(progress.isDone(step), c.done.contains(step)) << c.name;
    }
    // Six required steps; with code the full set has seven.
    EXPECT_EQ(SetupProgress::requiredCount, 6);
}

TEST(SetupProgress, Blockers)
{
    const QString product = QStringLiteral("Add a product first.");
    const QString goal = QStringLiteral("Confirm the product's goal first.");
    const QString ai = QStringLiteral("Connect an AI account first.");
    struct Case {
        bool readyAI;
        std::optional<PortfolioEntry> entry;
        std::optional<QString> code, firstRun;
    };
    // Code, goal and schedule share one blocker: a missing product, otherwise none. firstRun
    // checks in turn for a product, a confirmed goal and a ready AI, and reports the first that is
    // missing. Privacy is unacknowledged in every case, and it never blocks firstRun.
    const Case cases[] = {
        {false, std::nullopt, product, product},
        {true, std::nullopt, product, product},
        {true, entry(false, unconfirmed, none, false, 0), std::nullopt, goal},
        {false, entry(false, confirmed, none, false, 0), std::nullopt, ai},
        {true, entry(false, confirmed, none, false, 0), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const SetupProgress progress(false, c.readyAI, c.entry);
        EXPECT_EQ(progress.blocker(S::code), c.code);
        EXPECT_EQ(progress.blocker(S::goal), c.code);
        EXPECT_EQ(progress.blocker(S::schedule), c.code);
        EXPECT_EQ(progress.blocker(S::firstRun), c.firstRun);
        // The first three steps never have a blocker.
        for (SetupStep step : {S::privacy, S::ai, S::product})
            EXPECT_FALSE(progress.blocker(step));
    }
}

TEST(SetupProgress, StepsAndEquality)
{
    EXPECT_EQ(title(S::privacy), QStringLiteral("Know what leaves your computer"));
    EXPECT_EQ(title(S::schedule), QStringLiteral("Choose when it's researched"));
    EXPECT_TRUE(isOptional(S::code));
    EXPECT_FALSE(isOptional(S::firstRun));
    // 6 maps to firstRun, while 7 and -1 give nothing.
    EXPECT_EQ(setupStep(6), S::firstRun);
    EXPECT_FALSE(setupStep(7));
    EXPECT_FALSE(setupStep(-1));
    EXPECT_EQ(SetupProgress(true, false, PortfolioEntry{}), SetupProgress(true, false, PortfolioEntry{}));
    // Equality takes readyAI into account, so changing it alone makes the values differ.
    EXPECT_NE(SetupProgress(true, false, PortfolioEntry{}), SetupProgress(true, true, PortfolioEntry{}));
}
