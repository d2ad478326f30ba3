#pragma once

#include "agents/agent_error.h"
#include "agents/agent_request.h"
#include "domain/ai_connection.h"

#include <optional>

namespace QSAgents {

// The refusal, before anything is sent, of a job the connection cannot do:
// DeepSeek and Kimi cannot search the web, and DeepSeek reads pictures only
// with its "flash" models. The web is looked at first. Nothing for a job the
// connection can do.
std::optional<AgentError> checkCapabilities(const AgentRequest& request, const QSCore::AIConnection& connection);

} // namespace QSAgents
