/*
 * Tries providers in order until one answers. It remembers the first unavailability and the latest
 * failed attempt, so it has a failure to end with when none succeeds, and it passes failures to an
 * optional callback.
 */
#include "agent_router.h"

namespace QSAgents::AgentRouter {

namespace {

constexpr auto noConnection = "Turn on an AI connection in AI Usage first.";

} // namespace

AgentResult<AgentOutcome, AgentFailure> run(const AgentRequest& request, const QList<AgentProviderPtr>& providers,
                                            const QSCore::CancelToken& cancel, const FailureCallback& onFailure)
{
    // Lets callers pass an empty callback.
    const auto report = [&](const AgentFailure& failure) {
        if (onFailure)
            onFailure(failure);
    };

    // Holds the first unavailability until a ready provider fails and replaces it.
    std::optional<AgentFailure> lastFailure;
    // Marks that the callback has already heard of a failure, so the end of the route does not
    // report it again.
    bool failureReported = false;

    for (qsizetype i = 0; i < providers.size(); ++i) {
        const AgentProvider& provider = *providers.at(i);
        if (cancel.isCancelled())
            return Cancelled{};
        // Checked on both sides because availability may block and the token may be cancelled
        // meanwhile.
        const ProviderAvailability availability = provider.availability(cancel);
        if (cancel.isCancelled())
            return Cancelled{};

        if (!availability.isReady()) {
            // Only the first unavailability is kept, and never over a failure of a ready provider.
            if (!lastFailure) {
                const QSCore::AIConnection connection = provider.connection();
                lastFailure = AgentFailure{
                    connection,
                    AgentError::notConfigured(connection.key().title() + QStringLiteral(": ") + availability.description()),
                };
            }
            continue;
        }

        if (cancel.isCancelled())
            return Cancelled{};
        AgentResult<AgentResponse> result = provider.runGuarded(request, cancel);
        // An answer that arrives after the job was cancelled is dropped.
        if (result.isCancelled() || cancel.isCancelled())
            return Cancelled{};
        if (result.hasValue())
            return AgentOutcome{provider.connection(), std::move(result).value()};

        const AgentFailure failure{provider.connection(), result.error()};
        report(failure);
        if (!failure.error.shouldTryNextConnection())
            return failure;
        lastFailure = failure;
        // The last provider's failure, already reported, ends the route here.
        if (i == providers.size() - 1)
            return failure;
        failureReported = true;
    }

    // Reached only with an empty provider list, so the failure names no connection.
    if (!lastFailure)
        return AgentFailure{std::nullopt, AgentError::notConfigured(QString::fromLatin1(noConnection))};
    // The flag is still false only when every provider was unavailable, so the first
    // unavailability is reported once, here.
    if (!failureReported)
        report(*lastFailure);
    return *lastFailure;
}

} // namespace QSAgents::AgentRouter
