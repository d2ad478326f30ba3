#pragma once

#include "agents/agent_error.h"

#include <QByteArray>
#include <QString>

namespace QSAgents {

// The error of an HTTPS job answer whose status is not 200, for the HTTPS
// providers only. `provider` leads every sentence ("Anthropic", "DeepSeek").
// The detail is the body's {"error": {"message": …}} text when it has one,
// else "HTTP " and the status. It gives signInRequired (401, 403, a 400 about
// the API key), limitReached (429) or failed, so the router always moves on
// to the next connection. It cannot fail.
AgentError apiError(int status, const QByteArray& body, const QString& provider);

} // namespace QSAgents
