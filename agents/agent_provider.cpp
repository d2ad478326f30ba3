#include "agent_provider.h"

namespace QSAgents {

AgentProvider::~AgentProvider() = default;

QList<ModelOption> AgentProvider::availableModels(const CancelToken&) const
{
    return {};
}

} // namespace QSAgents
