#pragma once

namespace Quillstar {

// How far a goal has come, for bars and percentages.
namespace GoalProgress {

// The latest total over the target, kept within 0…1. A target read from a
// file can be zero or negative, so a quotient that is not a number counts
// as no progress, and nothing past the ends reaches a bar or a percent.
double fraction(double value, double target);

} // namespace GoalProgress

} // namespace Quillstar
