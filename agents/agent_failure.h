#pragma once

#include "agents/agent_error.h"
#include "domain/ai_connection.h"

#include <optional>

namespace QSAgents {

// The failure of one attempt of a route, or of the whole route, with the
// connection it concerns (none when it concerns no provider). Its text is the
// error's: the connection is named only where the error itself names it.
struct AgentFailure {
    std::optional<QSCore::AIConnection> connection;
    AgentError error;

    QString description() const { return error.description(); }

    bool operator==(const AgentFailure&) const = default;
};

} // namespace QSAgents
