/*
 * Lists the store interfaces a review can come from, and maps each through EnumText to the text
 * that JSON writes and reads for it, which is its own enumerator name.
 */
#pragma once

#include "core/json_codec.h"

#include <utility>

namespace QSCore {

// The store interface a review came from.
enum class ReviewSource { appStoreFeed, appStoreConnect, googlePlay };

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::ReviewSource> {
    using T = QSCore::ReviewSource;
    static constexpr std::pair<T, const char*> items[] = {
        {T::appStoreFeed, "appStoreFeed"},
        {T::appStoreConnect, "appStoreConnect"},
        {T::googlePlay, "googlePlay"},
    };
};
