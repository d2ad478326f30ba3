/*
 * Presents a non-empty, ordered list of providers as a single provider. Each job is handed to
 * AgentRouter, and the router's outcome is unwrapped.
 */
#include "routed_provider.h"

#include "agents/agent_router.h"

namespace Quillstar {

namespace {

const QString configured = QStringLiteral("Configured");

} // namespace

RoutedProvider::RoutedProvider(QList<QSAgents::AgentProviderPtr> providers) : m_providers(std::move(providers))
{
    Q_ASSERT(!m_providers.isEmpty());
}

QSCore::AIConnection RoutedProvider::connection() const
{
    return m_providers.constFirst()->connection();
}

QSAgents::ProviderAvailability RoutedProvider::availability(const QSCore::CancelToken&) const
{
    return QSAgents::ProviderAvailability::ready(configured);
}

QSAgents::AgentResult<QSAgents::AgentResponse> RoutedProvider::run(const QSAgents::AgentRequest& request,
                                                                   const QSCore::CancelToken& cancel) const
{
    // Cancellation stays a cancellation, and the router's error record is reduced to its
    // AgentError. On success only the response of the provider that answered is returned.
    auto outcome = QSAgents::AgentRouter::run(request, m_providers, cancel);
    if (outcome.isCancelled())
        return QSAgents::Cancelled{};
    if (outcome.hasError())
        return outcome.error().error;
    return std::move(outcome).value().response;
}

} // namespace Quillstar
