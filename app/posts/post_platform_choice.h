#pragma once

#include "data/growth_action.h"
#include "research/research_finding.h"

#include <QList>
#include <QString>

namespace Quillstar {

// Which platforms a growth action's post is meant for. Results are platform
// ids in the table's order, without repeats.
namespace PostPlatformChoice {

// Every platform named anywhere in a product's plan: in an action's channel
// or title (completed actions too), or in the name, kind or link of a
// finding selected for the plan. Callers pass one product's records.
QList<QString> planned(const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings);

// The platforms a new post for `action` starts with: those its channel (or,
// where the channel does not name one, its title) names, and the planned ones.
QList<QString> defaults(const GrowthAction& action, const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings);

} // namespace PostPlatformChoice

} // namespace Quillstar
