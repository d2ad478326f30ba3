/*
 * Gives each outcome verdict its label; a value outside the enum yields an empty string.
 */
#include "work_outcome.h"

namespace QSCore {

QString displayName(OutcomeVerdict verdict)
{
    switch (verdict) {
    case OutcomeVerdict::improved: return QStringLiteral("Improved");
    case OutcomeVerdict::noChange: return QStringLiteral("No clear change");
    case OutcomeVerdict::worse: return QStringLiteral("Got worse");
    case OutcomeVerdict::notEnoughData: return QStringLiteral("Not enough data");
    }
    return {};
}

} // namespace QSCore
