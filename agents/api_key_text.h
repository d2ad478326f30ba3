#pragma once

#include "agents/agent_error.h"

#include <QString>
#include <optional>

namespace QSAgents::APIKeyText {

// A typed or pasted API key as it is saved, tested and sent: white space and
// line breaks removed from both ends. Saving and testing must agree, or a key
// that passes the test would fail every job.
QString trimmed(const QString& key);

// The refusal of a key that holds a control character or a line break
// (usually a second line pasted with it), which must never reach a request
// header; nothing for a usable key. Give it the trimmed key.
std::optional<AgentError> problem(const QString& key);

} // namespace QSAgents::APIKeyText
