#pragma once

#include "agents/agent_request.h"
#include "data/product.h"

namespace Quillstar {

// The channel-research job: where can this product's audience be reached?
namespace ResearchRequest {

// The instructions sent with every research job.
extern const QString instructions;
// The answer's JSON Schema, named "channel_research"; compact, keys in a fixed order.
extern const QString schema;
inline constexpr auto schemaName = "channel_research";

// The job for the product: its details as seven labelled lines, with web access.
QSAgents::AgentRequest make(const Product& product);

} // namespace ResearchRequest

} // namespace Quillstar
