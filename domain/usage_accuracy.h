#pragma once

#include "core/json_codec.h"

#include <utility>

namespace QSCore {

// How the token counts of an answer were obtained: from an HTTPS API's usage
// report (`exact`) or as a command-line agent reported them (`reported`).
enum class UsageAccuracy { exact, reported };

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::UsageAccuracy> {
    static constexpr std::pair<QSCore::UsageAccuracy, const char*> items[] = {
        {QSCore::UsageAccuracy::exact, "exact"},
        {QSCore::UsageAccuracy::reported, "reported"},
    };
};
