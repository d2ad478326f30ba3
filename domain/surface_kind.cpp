/*
 * Maps each surface kind to its text value, display name, and the label and placeholder for its
 * identifier, and sorts the kinds into web and Apple-listed groups.
 */
#include "surface_kind.h"

namespace QSCore {

QString rawValue(SurfaceKind kind)
{
    return Json::enumText(kind);
}

std::optional<SurfaceKind> surfaceKind(QStringView rawValue)
{
    return Json::enumFromText<SurfaceKind>(rawValue);
}

QString displayName(SurfaceKind kind)
{
    switch (kind) {
    case SurfaceKind::iPhone: return QStringLiteral("iPhone");
    case SurfaceKind::android: return QStringLiteral("Android");
    case SurfaceKind::mac: return QStringLiteral("Mac");
    case SurfaceKind::webApp: return QStringLiteral("Web app");
    case SurfaceKind::website: return QStringLiteral("Website");
    }
    // Reached only for a value outside the enum; every named kind returns inside the switch.
    return {};
}

// Only the two web kinds; usesAppleListing covers iPhone and mac, so android falls in neither
// group.
bool usesURL(SurfaceKind kind)
{
    return kind == SurfaceKind::webApp || kind == SurfaceKind::website;
}

bool usesAppleListing(SurfaceKind kind)
{
    return kind == SurfaceKind::iPhone || kind == SurfaceKind::mac;
}

QString identifierLabel(SurfaceKind kind)
{
    switch (kind) {
    case SurfaceKind::iPhone: return QStringLiteral("Bundle ID");
    case SurfaceKind::android: return QStringLiteral("Package name");
    // A Mac app may have no store listing, so the label marks the bundle ID as optional;
    // Surface::hasPublicScreens treats a mac with an empty identifier as having no public screens.
    case SurfaceKind::mac: return QStringLiteral("Bundle ID, if on the Mac App Store");
    case SurfaceKind::webApp:
    case SurfaceKind::website: return QStringLiteral("URL");
    }
    return {};
}

QString identifierPrompt(SurfaceKind kind)
{
    switch (kind) {
    case SurfaceKind::iPhone:
    case SurfaceKind::android:
    // The three app kinds share one reverse-domain sample, while the two web kinds each get their
    // own host name.
    case SurfaceKind::mac: return QStringLiteral("com.example.app");
    case SurfaceKind::webApp: return QStringLiteral("app.example.com");
    case SurfaceKind::website: return QStringLiteral("www.example.com");
    }
    return {};
}

} // namespace QSCore
