#include "metered_provider.h"

#include "core/background_task.h"

namespace Quillstar {

using QSAgents::AgentError;
using QSAgents::AgentResponse;
using QSAgents::AgentResult;
using QSAgents::Cancelled;

namespace {

const QString noUsageStore = QStringLiteral("AI usage could not be saved. AI requests are paused.");

} // namespace

MeteredProvider::MeteredProvider(QSAgents::AgentProviderPtr base, AIUsageStore& usage)
    : m_base(std::move(base)), m_usage(&usage)
{
}

QSCore::AIConnection MeteredProvider::connection() const
{
    return m_base->connection();
}

QSAgents::ProviderAvailability MeteredProvider::availability(const QSCore::CancelToken& cancel) const
{
    return m_base->availability(cancel);
}

QList<QSAgents::ModelOption> MeteredProvider::availableModels(const QSCore::CancelToken& cancel) const
{
    return m_base->availableModels(cancel);
}

AgentResult<AgentResponse> MeteredProvider::run(const QSAgents::AgentRequest& request,
                                                const QSCore::CancelToken& cancel) const
{
    if (cancel.isCancelled())
        return Cancelled{};
    const QSCore::AIConnection connection = m_base->connection();

    std::optional<AgentError> refusal;
    // Nothing may be sent without the gate's word: when the application is
    // shutting down and the gate cannot run, the job ends as cancelled.
    const bool gated = QSCore::runOnMainThread([&] {
        if (!m_usage) {
            refusal = AgentError::failed(noUsageStore);
            return;
        }
        const UsageClock& clock = m_usage->clock();
        refusal = m_usage->begin(connection, clock.now(), clock.calendar());
    });
    if (!gated)
        return Cancelled{};
    if (refusal)
        return *refusal;

    AgentResult<AgentResponse> result = m_base->runGuarded(request, cancel);

    std::optional<AgentError> recordFailure;
    QSCore::runOnMainThread([&] {
        if (!m_usage)
            return;
        if (result.hasValue())
            recordFailure = m_usage->record(result.value(), connection);
        else
            // The store has turned itself off and said why; the request's own
            // error is what the user needs to see.
            (void)m_usage->recordUnknownFailure(connection);
        m_usage->endRequest(connection.id);
    });
    if (recordFailure)
        return *recordFailure;
    return result;
}

} // namespace Quillstar
