/*
 * Gives each re-exploration verdict the text shown for it.
 */
#include "re_exploration.h"

namespace QSCore {

QString displayName(ReExplorationVerdict verdict)
{
    switch (verdict) {
    case ReExplorationVerdict::stronger: return QStringLiteral("Stronger than when parked");
    case ReExplorationVerdict::unchanged: return QStringLiteral("About the same");
    case ReExplorationVerdict::noLongerRelevant: return QStringLiteral("No longer relevant");
    }
    return {};
}

} // namespace QSCore
