#pragma once

#include "core/all_cases.h"
#include "core/json_codec.h"

#include <QString>
#include <array>
#include <utility>

namespace QSCore {

// How a connection is reached: the provider's own command-line agent signed in
// with the user's subscription, or its HTTPS API with the user's key.
enum class ConnectionMode { plan, apiKey };

QString displayName(ConnectionMode mode);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::ConnectionMode> {
    static constexpr std::pair<QSCore::ConnectionMode, const char*> items[] = {
        {QSCore::ConnectionMode::plan, "plan"},
        {QSCore::ConnectionMode::apiKey, "apiKey"},
    };
};
