/*
 * Turns a latest total and a target into a share: capped for bars, uncapped for texts.
 */
#include "goal_progress.h"

#include <algorithm>
#include <cmath>

namespace Quillstar::GoalProgress {

double fraction(double value, double target)
{
    // 5/0 is infinity and clamps to 1, 0/0 is NaN and gives 0, and 5/−10 clamps to 0.
    const double quotient = value / target;
    if (std::isnan(quotient))
        return 0;
    return std::clamp(quotient, 0.0, 1.0);
}

double uncapped(double value, double target)
{
    const double quotient = value / target;
    if (target > 0 && std::isfinite(quotient))
        return quotient;
    return fraction(value, target);
}

} // namespace Quillstar::GoalProgress
