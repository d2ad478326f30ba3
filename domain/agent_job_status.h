/*
 * Defines the two outcomes of an AI job run and the text each one is paired with for JSON.
 */
#pragma once

#include "core/json_codec.h"

#include <utility>

namespace QSCore {

enum class AgentJobStatus { succeeded, failed };

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::AgentJobStatus> {
    static constexpr std::pair<QSCore::AgentJobStatus, const char*> items[] = {
        {QSCore::AgentJobStatus::succeeded, "succeeded"},
        {QSCore::AgentJobStatus::failed, "failed"},
    };
};
