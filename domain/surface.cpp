/*
 * Decides by kind whether a surface has publicly viewable screens; Apple kinds need a non-empty
 * identifier.
 */
#include "surface.h"

namespace QSCore {

bool Surface::hasPublicScreens() const
{
    switch (kind) {
    case SurfaceKind::webApp:
    case SurfaceKind::website: return true;
    case SurfaceKind::iPhone:
    case SurfaceKind::mac: return !identifier.isEmpty();
    case SurfaceKind::android: return false;
    }
    return false;
}

} // namespace QSCore
