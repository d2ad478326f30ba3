/*
 * A test provider that reports a fixed connection and availability and hands each run to a
 * callback the test supplies, while recording how it was used. Requests are stored under a mutex
 * and calls to availability are counted atomically, so runs from several threads can be checked
 * afterwards.
 */
#pragma once

#include "agents/agent_provider.h"

#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <functional>
#include <memory>

namespace TestSupport {

// A provider that does what its test tells it, and remembers how it was used.
class ScriptedProvider : public QSAgents::AgentProvider {
public:
    using Run = std::function<QSAgents::AgentResult<QSAgents::AgentResponse>(const QSAgents::AgentRequest&,
                                                                             const QSCore::CancelToken&)>;

    ScriptedProvider(QSCore::AIConnection connection, QSAgents::ProviderAvailability availability, Run run)
        : m_connection(std::move(connection)), m_availability(std::move(availability)), m_run(std::move(run))
    {
    }

    QSCore::AIConnection connection() const override { return m_connection; }

    QSAgents::ProviderAvailability availability(const QSCore::CancelToken&) const override
    {
        ++availabilityCalls;
        return m_availability;
    }

    QSAgents::AgentResult<QSAgents::AgentResponse> run(const QSAgents::AgentRequest& request,
                                                       const QSCore::CancelToken& cancel) const override
    {
        {
            // The lock is released before the callback runs, so a callback that calls requests()
            // does not block on this non-recursive mutex.
            QMutexLocker lock(&m_mutex);
            m_requests.append(request);
        }
        return m_run(request, cancel);
    }

    QList<QSAgents::AgentRequest> requests() const
    {
        QMutexLocker lock(&m_mutex);
        // Returns a copy, so later runs do not change a list the test already holds.
        return m_requests;
    }

    mutable std::atomic<int> availabilityCalls = 0;

private:
    QSCore::AIConnection m_connection;
    QSAgents::ProviderAvailability m_availability;
    Run m_run;
    mutable QMutex m_mutex;
    mutable QList<QSAgents::AgentRequest> m_requests;
};

// Builds a response from this JSON and model with the fixed numbers 10 and 20 and exact usage
// accuracy.
inline QSAgents::AgentResponse answer(QByteArray json, QString model = {})
{
    return {std::move(json), std::move(model), 10, 20, QSCore::UsageAccuracy::exact};
}

} // namespace TestSupport
