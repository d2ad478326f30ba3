#pragma once

#include "agents/agent_provider.h"
#include "agents/agent_result.h"
#include "core/background_task.h"
#include "data/growth_action.h"
#include "data/post_concept.h"
#include "data/post_reaction.h"
#include "data/product.h"
#include "research/research_finding.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace Quillstar::PostIdeas {

// What an ideas request is made from, copied on the main thread when the
// owner asks, so the worker reads nothing that the window may change.
struct Snapshot {
    Product product;
    GrowthAction action; // as the studio opened it
    QList<ResearchFinding> findings; // every product's; the request keeps this product's
    QList<QString> platformIDs;      // the post's chosen platforms
    QList<PostReaction> reactions;   // the owner's taste history, oldest first
    std::optional<PostConcept> moreLike;

    bool operator==(const Snapshot&) const = default;
};

inline constexpr auto noUsableIdeas = "No usable ideas came back. Try again or add more product details.";

using Ideas = QSAgents::AgentResult<QList<PostConcept>>;

// The blocking part of asking for ideas, for a worker thread: the request
// for the known platforms among the chosen ones, the provider's run, the
// strict reading of its answer, and the first three ideas that convert.
// Fails with the provider's error, the reading's error, or `noUsableIdeas`.
Ideas ideas(const QSAgents::AgentProvider& provider, const Snapshot& snapshot, const QSCore::CancelToken& cancel);

// Runs `ideas` on a thread of its own and hands the outcome to `deliver` on
// the main thread while `receiver` lives. The provider is the planning route
// of the AI settings, which meters and routes each run.
QSCore::BackgroundTask startIdeas(QObject* receiver, QSAgents::AgentProviderPtr provider, Snapshot snapshot,
                               std::function<void(Ideas)> deliver);

} // namespace Quillstar::PostIdeas
