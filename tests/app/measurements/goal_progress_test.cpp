/*
 * Table-driven checks of GoalProgress. fraction maps value over target into the range zero to one
 * and never returns NaN. uncapped returns the raw share past the goal, but falls back to fraction
 * when the target is not positive or the quotient is not finite.
 */
#include "measurements/goal_progress.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Quillstar;

namespace {

// Examples: 45/100 gives 0.45, 150/100 is capped at 1, a zero target gives 1 for a positive value
// and 0 otherwise, and any NaN gives 0.
TEST(GoalProgress, FractionStaysWithinZeroAndOneAndIsNeverNaN)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct Case {
        double value;
        double target;
        double fraction;
    } cases[] = {
        {0, 100, 0}, {45, 100, 0.45}, {150, 100, 1}, {5, 0, 1}, {0, 0, 0}, {-5, 0, 0}, {5, -10, 0},
        {nan, 100, 0}, {5, nan, 0}, {inf, inf, 0}, {inf, 100, 1}, {5, inf, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoalProgress::fraction(c.value, c.target), c.fraction) << c.value << " / " << c.target;
}

// Examples: 150/100 gives 1.5 and -5/100 gives -0.05. Dividing max by 0.5 overflows to infinity,
// so the result falls back to the fraction, 1. Comparisons are exact equality of doubles.
TEST(GoalProgress, UncappedShowsProgressPastTheGoalAndFallsBackWhereThereIsNoTrueShare)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double max = std::numeric_limits<double>::max();
    const struct Case {
        double value;
        double target;
        double share;
    } cases[] = {
        {150, 100, 1.5}, {300, 100, 3}, {45, 100, 0.45}, {0, 100, 0}, {100, 100, 1}, {-5, 100, -0.05},
        // No positive target, or a quotient that is not a finite number: the bar's fraction.
        {5, 0, 1}, {0, 0, 0}, {-5, 0, 0}, {5, -10, 0}, {-5, -10, 0.5}, {nan, 100, 0}, {5, nan, 0},
        {inf, 100, 1}, {max, 0.5, 1}, {5, inf, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoalProgress::uncapped(c.value, c.target), c.share) << c.value << " / " << c.target;
}

} // namespace
