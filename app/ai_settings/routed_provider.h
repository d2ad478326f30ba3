#pragma once

#include "agents/agent_provider.h"

#include <QList>

namespace Quillstar {

// An ordered list of providers (the research connection and its fallback,
// each metered) presented as one: a job goes through AgentRouter, which
// tries them in order.
class RoutedProvider final : public QSAgents::AgentProvider {
public:
    // `providers` must not be empty.
    explicit RoutedProvider(QList<QSAgents::AgentProviderPtr> providers);

    // The first provider's connection.
    QSCore::AIConnection connection() const override;
    // Always ready: each provider's own availability is the router's business.
    QSAgents::ProviderAvailability availability(const QSCore::CancelToken& cancel) const override;
    QSAgents::AgentResult<QSAgents::AgentResponse> run(const QSAgents::AgentRequest& request,
                                                       const QSCore::CancelToken& cancel) const override;

    const QList<QSAgents::AgentProviderPtr>& providers() const { return m_providers; }

private:
    QList<QSAgents::AgentProviderPtr> m_providers;
};

} // namespace Quillstar
