#pragma once

#include "agents/agent_request.h"
#include "data/product.h"
#include "research_finding.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// The AI job that turns a product and its chosen channels into a plan.
namespace PlanRequest {

// The instructions sent with every plan job.
extern const QString instructions;
// The answer's JSON Schema, named "growth_plan"; compact, keys in a fixed order.
extern const QString schema;
inline constexpr auto schemaName = "growth_plan";

// The job: the product, its links and the findings chosen for the plan, as
// four lines; without web access.
QSAgents::AgentRequest make(const Product& product, const QList<ResearchFinding>& findings);

// The one link of a product that AI requests offer and new posts show: the
// website when it normalises to a usable link, else the first usable link,
// else nothing.
std::optional<QString> productLink(const Product& product);

} // namespace PlanRequest

} // namespace Quillstar
