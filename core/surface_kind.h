/*
 * Declares the kinds of product surface, a display label for each, and their JSON text through
 * EnumText, where every kind is written under its enumerator name.
 */
#pragma once

#include "core/json_codec.h"

#include <QString>
#include <utility>

namespace QSCore {

// The kind of a product surface.
enum class SurfaceKind { iPhone, android, mac, webApp, website };

QString displayName(SurfaceKind kind);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::SurfaceKind> {
    using T = QSCore::SurfaceKind;
    static constexpr std::pair<T, const char*> items[] = {
        {T::iPhone, "iPhone"},
        {T::android, "android"},
        {T::mac, "mac"},
        {T::webApp, "webApp"},
        {T::website, "website"},
    };
};
