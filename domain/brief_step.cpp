/*
 * Gives each brief step its title and finds a step from its number by comparing against the enum's
 * values.
 */
#include "brief_step.h"

namespace QSCore {

QString title(BriefStep step)
{
    switch (step) {
    case BriefStep::gathering: return QStringLiteral("Gathering product details");
    case BriefStep::writing: return QStringLiteral("Writing the brief");
    case BriefStep::saving: return QStringLiteral("Saving the brief");
    }
    return {};
}

std::optional<BriefStep> briefStep(int number)
{
    // So 0, 4 or a negative number gives nothing.
    for (BriefStep step : allBriefSteps)
        if (int(step) == number)
            return step;
    return std::nullopt;
}

} // namespace QSCore
