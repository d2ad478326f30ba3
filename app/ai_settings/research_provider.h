#pragma once

#include "agents/agent_provider.h"
#include "agents/agent_result.h"
#include "agents/api_key_store.h"
#include "ai_settings/provider_constructors.h"
#include "domain/ai_connection.h"

#include <QString>
#include <optional>

namespace Quillstar {

// The one mapping from a connection to the provider that serves it: an HTTPS
// provider with the user's key for an API-key connection, a command-line
// agent for a plan connection. It meters nothing; the caller wraps the
// provider in a MeteredProvider. Any thread: it reads the keyring and builds
// a value, and sends nothing.
namespace ResearchProvider {

// The provider of the connection, or why it cannot be built (checked in the
// order key, model, kind, tool). The key is `apiKey` when one is given (the
// form's key, even when empty), otherwise the provider's key in `keys`. A
// model is needed only on an API-key connection, and only when
// `requireModel` (the model picker lists models before one is chosen).
QSAgents::AgentResult<QSAgents::AgentProviderPtr> make(const QSCore::AIConnection& connection,
                                                       const std::optional<QString>& apiKey, bool requireModel,
                                                       const ProviderConstructors& constructors,
                                                       const QSAgents::APIKeyStore& keys);

// Why a plan connection's own tool path may not be run; nothing for an empty
// path (the tool is then found the usual way) or a usable one. Tool paths
// come from imports and earlier builds, never from typing, so only the full
// path of an existing executable file is run.
std::optional<QSAgents::AgentError> toolPathProblem(const QSCore::AIConnection& connection);

} // namespace ResearchProvider

} // namespace Quillstar
