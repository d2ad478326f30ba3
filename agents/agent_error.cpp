/*
 * Turns an AgentError into its user sentence, using one fixed sentence for refusals, and tells the
 * router whether another connection may help.
 */
#include "agent_error.h"

namespace QSAgents {

namespace {

constexpr auto refusedText = "The AI declined this request.";

} // namespace

QString AgentError::description() const
{
    return m_kind == Kind::refused ? QString::fromLatin1(refusedText) : m_text;
}

bool AgentError::shouldTryNextConnection() const
{
    return m_kind != Kind::invalidOutput && m_kind != Kind::refused;
}

} // namespace QSAgents
