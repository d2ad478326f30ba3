/*
 * Gives each work stage the label shown to the user; a value outside the enum gets an empty
 * string.
 */
#include "roadmap_item.h"

namespace QSCore {

QString displayName(WorkStage stage)
{
    switch (stage) {
    case WorkStage::planned: return QStringLiteral("Planned");
    case WorkStage::inProgress: return QStringLiteral("In progress");
    case WorkStage::shipped: return QStringLiteral("Shipped");
    }
    return {};
}

} // namespace QSCore
