#pragma once

#include "agents/agent_failure.h"
#include "agents/agent_outcome.h"
#include "agents/agent_provider.h"
#include "agents/agent_result.h"

#include <QList>
#include <functional>

namespace QSAgents::AgentRouter {

// Called with each failed attempt while a route runs, on the route's thread.
using FailureCallback = std::function<void(const AgentFailure&)>;

// Runs one job against an ordered list of providers, one after another, on
// the calling (worker) thread. It skips providers that are unavailable, moves
// on after a failure that another connection may cure (no key, rejected
// sign-in, a limit, any other failure), and stops at once at a refusal or an
// unusable answer, since another connection would most likely do the same.
//
// It ends with the answer and the connection that gave it; or with the
// failure of the last provider that was ready and failed, or when none was
// ready, the first unavailability; or Cancelled. Cancellation (of the token,
// or reported by a provider) ends the route at once, without trying another
// provider and without calling `onFailure`.
//
// `onFailure` hears of every ready provider that failed, in order, before the
// route moves on or ends; it hears of an unavailability only when no ready
// provider failed, once, just before the route ends.
AgentResult<AgentOutcome, AgentFailure> run(const AgentRequest& request, const QList<AgentProviderPtr>& providers,
                                            const QSCore::CancelToken& cancel, const FailureCallback& onFailure = {});

} // namespace QSAgents::AgentRouter
