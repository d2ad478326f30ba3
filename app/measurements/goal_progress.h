#pragma once

namespace Quillstar {

// How far a goal has come, for bars and percentages.
namespace GoalProgress {

// The latest total over the target, kept within 0…1. A target read from a
// file can be zero or negative, so a quotient that is not a number counts
// as no progress, and nothing past the ends reaches a bar or a percent.
double fraction(double value, double target);

// The latest total over the target as it is, for a text that shows how far
// past the goal the work has gone (150 of 100 is 1.5). Where the target is
// not positive or the quotient not finite, there is no true share to show,
// and the bar's fraction stands in.
double uncapped(double value, double target);

} // namespace GoalProgress

} // namespace Quillstar
