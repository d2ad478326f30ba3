#pragma once

#include "core/json_codec.h"

#include <QString>

#include <optional>

namespace QSCore {

// Which store interface a review came from.
enum class ReviewSource { appStoreFeed, appStoreConnect, googlePlay };

// Only the exact text values name a source.
std::optional<ReviewSource> reviewSource(QStringView text);
QString rawValue(ReviewSource source);
QString displayName(ReviewSource source);

namespace Json {
template <> struct EnumText<ReviewSource> {
    static constexpr std::pair<ReviewSource, const char*> items[] = {
        {ReviewSource::appStoreFeed, "appStoreFeed"},
        {ReviewSource::appStoreConnect, "appStoreConnect"},
        {ReviewSource::googlePlay, "googlePlay"},
    };
};
} // namespace Json

} // namespace QSCore
