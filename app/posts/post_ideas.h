#pragma once

#include "agents/agent_request.h"
#include "data/growth_action.h"
#include "data/post_concept.h"
#include "data/post_reaction.h"
#include "data/product.h"
#include "research/research_finding.h"
#include "social_platform.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// The AI job that asks for post ideas: three complete slide-post drafts for
// one growth action, or three clearly different variations of one idea. The
// reading of the answer is in post_ideas_output.h.
namespace PostIdeas {

// How many ideas are asked for, in the instructions and in a more-like-this request alike.
inline constexpr int ideasCount = 3;
// At most this many of the owner's latest reactions are sent.
inline constexpr qsizetype reactionWindow = 12;

inline constexpr auto schemaName = "social_post_ideas";
// The answer's JSON Schema, sent exactly as written here: every object closed
// (`additionalProperties` false) with every property required. It holds no
// lengths or counts; the limits bind only through the instructions.
extern const char schema[];

// The request for ideas for `action` of `product`. Only the product's own
// findings that are saved for the plan or for later are sent; no platform
// means all ten, offered for the AI to recommend from. Never fails: a product
// that cannot be written as JSON is sent as "{}".
QSAgents::AgentRequest request(const Product& product, const GrowthAction& action, const QList<ResearchFinding>& findings,
                               const QList<SocialPlatform>& platforms, const QList<PostReaction>& reactions,
                               const std::optional<PostConcept>& moreLike);

} // namespace PostIdeas

} // namespace Quillstar
