#pragma once

#include "agents/agent_response.h"
#include "agents/agent_result.h"

#include <QString>

namespace Quillstar {

// What the research and plan stores say after their lead-in when a job gave
// no answer: the AI layer's own sentence, or that the job was cancelled.
namespace JobFailure {

// Call only for a result without a value.
QString description(const QSAgents::AgentResult<QSAgents::AgentResponse>& result);

} // namespace JobFailure

} // namespace Quillstar
