#pragma once

#include "agents/agent_error.h"

#include <QString>

namespace QSAgentsCLI {

// What a command-line agent's error text means for the user: a sign-in to
// renew (`signInRequired`, which names the command that signs in), a usage
// limit (`limitReached`, quoting the first 200 characters of the text), or
// anything else (`failed`, quoting the first 400). Sign-in words are looked
// for before limit words.
QSAgents::AgentError classifyCLIFailure(const QString& text, const QString& tool, const QString& signInCommand);

} // namespace QSAgentsCLI
