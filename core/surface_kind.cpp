/*
 * Gives each surface kind its English label for display; a value outside the five enumerators
 * falls through the switch to an empty string.
 */
#include "surface_kind.h"

namespace QSCore {

QString displayName(SurfaceKind kind)
{
    switch (kind) {
    case SurfaceKind::iPhone: return QStringLiteral("iPhone");
    case SurfaceKind::android: return QStringLiteral("Android");
    case SurfaceKind::mac: return QStringLiteral("Mac");
    case SurfaceKind::webApp: return QStringLiteral("Web app");
    case SurfaceKind::website: return QStringLiteral("Website");
    }
    return {};
}

} // namespace QSCore
