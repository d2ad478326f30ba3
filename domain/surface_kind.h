#pragma once

#include "core/all_cases.h"
#include "core/json_codec.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace QSCore {

// The kinds of place where a product exists, in their fixed order.
enum class SurfaceKind { iPhone, android, mac, webApp, website };

// The text value, which is also the kind's id and its JSON form.
QString rawValue(SurfaceKind kind);
// The kind of a text value, matched exactly (case included).
std::optional<SurfaceKind> surfaceKind(QStringView rawValue);

QString displayName(SurfaceKind kind);
// The identifier is a web address.
bool usesURL(SurfaceKind kind);
// The surface has a listing on Apple's App Store or Mac App Store.
bool usesAppleListing(SurfaceKind kind);
QString identifierLabel(SurfaceKind kind);
QString identifierPrompt(SurfaceKind kind);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::SurfaceKind> {
    static constexpr std::pair<QSCore::SurfaceKind, const char*> items[] = {
        {QSCore::SurfaceKind::iPhone, "iPhone"},   {QSCore::SurfaceKind::android, "android"},
        {QSCore::SurfaceKind::mac, "mac"},         {QSCore::SurfaceKind::webApp, "webApp"},
        {QSCore::SurfaceKind::website, "website"},
    };
};
