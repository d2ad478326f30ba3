#pragma once

#include "agents/agent_response.h"
#include "domain/ai_connection.h"

namespace QSAgents {

// The answer of a routed job, with the connection that gave it.
struct AgentOutcome {
    QSCore::AIConnection connection;
    AgentResponse response;

    bool operator==(const AgentOutcome&) const = default;
};

} // namespace QSAgents
