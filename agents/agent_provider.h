#pragma once

#include "agents/agent_request.h"
#include "agents/agent_response.h"
#include "agents/agent_result.h"
#include "core/cancel_token.h"
#include "agents/model_option.h"
#include "agents/provider_availability.h"
#include "domain/ai_connection.h"

#include <QList>
#include <memory>

namespace QSAgents {

// The interface of every AI back end: the HTTPS providers, the command-line
// agents, and the wrappers that meter or route them.
//
// Every operation blocks until it is done, and is called on a worker thread
// (see agent_task.h), never on the main thread. A provider keeps no state
// between calls, so one object may serve several jobs on several threads at
// once; share it as an AgentProviderPtr. Blocking operations take a
// QSCore::CancelToken and end soon after it is cancelled.
class AgentProvider {
public:
    virtual ~AgentProvider();

    // The connection this provider serves.
    virtual QSCore::AIConnection connection() const = 0;

    // Whether a job can be started now; it cannot fail. An unavailable
    // provider says why in a phrase that follows the connection's title.
    virtual ProviderAvailability availability(const QSCore::CancelToken& cancel) const = 0;

    // The models the user may choose, or nothing when the provider cannot
    // list them or listing fails. Providers that can list models override this.
    virtual QList<ModelOption> availableModels(const QSCore::CancelToken& cancel) const;

    // Runs one job: its answer, an AgentError whose text the user sees, or
    // Cancelled when the token was cancelled (never turned into an error).
    virtual AgentResult<AgentResponse> run(const AgentRequest& request, const QSCore::CancelToken& cancel) const = 0;

    // Runs the job as `run` does, for callers on a worker thread: a provider
    // is expected to report failures as values, and an exception that escapes
    // one anyway becomes an ordinary failure instead of ending the program.
    AgentResult<AgentResponse> runGuarded(const AgentRequest& request, const QSCore::CancelToken& cancel) const;
};

using AgentProviderPtr = std::shared_ptr<const AgentProvider>;

} // namespace QSAgents
