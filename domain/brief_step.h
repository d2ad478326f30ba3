#pragma once

#include <QString>
#include <array>
#include <optional>

namespace QSCore {

// The three steps of writing a design brief, numbered from 1.
enum class BriefStep { gathering = 1, writing = 2, saving = 3 };

inline constexpr std::array<BriefStep, 3> allBriefSteps = {BriefStep::gathering, BriefStep::writing, BriefStep::saving};

inline int number(BriefStep step) { return int(step); }
QString title(BriefStep step);

// The step with that number; nothing for any number but 1, 2 and 3.
std::optional<BriefStep> briefStep(int number);

} // namespace QSCore
