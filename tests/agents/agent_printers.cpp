/*
 * Gives GoogleTest readable text for agent values, so a failed comparison shows an error's kind
 * and text, a response's JSON, model and token counts, a request's method and URL, or an HTTP
 * status and body.
 */
#include "tests/agents/agent_printers.h"

namespace QSAgents {

namespace {

const char* kindName(AgentError::Kind kind)
{
    switch (kind) {
    case AgentError::Kind::notConfigured: return "notConfigured";
    case AgentError::Kind::signInRequired: return "signInRequired";
    case AgentError::Kind::limitReached: return "limitReached";
    case AgentError::Kind::invalidOutput: return "invalidOutput";
    case AgentError::Kind::failed: return "failed";
    case AgentError::Kind::refused: return "refused";
    }
    // Reached only for a value outside the listed kinds, since every case returns.
    return "?";
}

} // namespace

void PrintTo(const AgentError& error, std::ostream* out)
{
    *out << kindName(error.kind()) << "(\"" << error.description().toStdString() << "\")";
}

void PrintTo(const AgentResponse& response, std::ostream* out)
{
    *out << "AgentResponse(" << response.json.toStdString() << ", model \"" << response.model.toStdString()
         << "\", in " << response.inputTokens << ", out " << response.outputTokens << ")";
}

void PrintTo(const APIRequest& request, std::ostream* out)
{
    *out << request.method.toStdString() << ' ' << request.url.toEncoded().toStdString();
}

void PrintTo(const APIHTTPResponse& response, std::ostream* out)
{
    *out << "HTTP " << response.status << ' ' << response.body.left(200).toStdString();
}

} // namespace QSAgents
