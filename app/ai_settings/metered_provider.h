#pragma once

#include "agents/agent_provider.h"
#include "ai_settings/ai_usage_store.h"

#include <QPointer>

namespace Quillstar {

// A provider with the budget gate and usage records of an AIUsageStore
// around it. Every job of the application reaches its provider through one.
//
// `run` is called on a worker thread, like every provider's. Each touch of
// the store (the gate before the request, the record and the end of the
// in-flight mark after it) is a short trip to the main thread; the wrapped
// provider runs on the calling thread. Once the gate lets a request through,
// its mark is removed whatever the outcome, cancellation included, so no
// connection is left blocked.
class MeteredProvider final : public QSAgents::AgentProvider {
public:
    // Call on the main thread, where the store lives.
    MeteredProvider(QSAgents::AgentProviderPtr base, AIUsageStore& usage);

    QSCore::AIConnection connection() const override;
    QSAgents::ProviderAvailability availability(const QSCore::CancelToken& cancel) const override;
    QList<QSAgents::ModelOption> availableModels(const QSCore::CancelToken& cancel) const override;
    QSAgents::AgentResult<QSAgents::AgentResponse> run(const QSAgents::AgentRequest& request,
                                                       const QSCore::CancelToken& cancel) const override;

    const QSAgents::AgentProviderPtr& base() const { return m_base; }

private:
    QSAgents::AgentProviderPtr m_base;
    // Read only on the main thread: the store may be gone when a late job
    // comes back, and then no request may pass unrecorded.
    QPointer<AIUsageStore> m_usage;
};

} // namespace Quillstar
