#pragma once

#include "agents/agent_error.h"
#include "agents/agent_response.h"
#include "ai_settings/ai_usage_record.h"
#include "core/calendar.h"
#include "domain/ai_connection.h"
#include "data/json_store.h"

#include <QList>
#include <QSet>
#include <functional>
#include <optional>

namespace Quillstar {

// Where the usage store takes the time from; tests bring their own.
struct UsageClock {
    std::function<QSCore::Date()> now = &QSCore::Date::now;
    std::function<QSCore::Calendar()> calendar = &QSCore::Calendar::current;
};

// The usage record of every AI request that passed the budget gate, kept in
// ai-usage.json, and the gate itself: a connection with a monthly budget is
// refused once its estimated cost for the month reaches the budget.
//
// It follows the store convention with two differences: a failed write locks
// the store too, and a refusal is an AgentError (the AI layer's one error)
// rather than a flag. A locked store refuses every AI request, budgeted or
// not, so that nothing runs unrecorded and a damaged file is never
// overwritten. Main thread only: requests on worker threads come here
// through QSCore::runOnMainThread (see MeteredProvider).
class AIUsageStore : public JsonStore {
    Q_OBJECT

public:
    static constexpr auto fileName = "ai-usage.json";

    explicit AIUsageStore(std::optional<QString> file = std::nullopt, UsageClock clock = {}, QObject* parent = nullptr);

    // Oldest first; the list only grows.
    const QList<AIUsageRecord>& records() const { return m_records; }
    const UsageClock& clock() const { return m_clock; }

    // The connections with a budgeted request under way.
    const QSet<QString>& budgetedInFlight() const { return m_budgetedInFlight; }

    // The connection's estimated cost in the month that holds `date`;
    // unpriced records add nothing.
    double estimatedCost(const QString& connectionID, QSCore::Date date, const QSCore::Calendar& calendar) const;

    // The budget gate, before a request is sent: nothing when it may go, the
    // refusal otherwise. A budgeted request that may go marks its connection
    // in flight until `endRequest`, so that two requests never pass on the
    // same estimate.
    [[nodiscard]] std::optional<QSAgents::AgentError> begin(const QSCore::AIConnection& connection, QSCore::Date now,
                                                            const QSCore::Calendar& calendar);
    // Removes the mark `begin` set; a connection without one is left as it is.
    void endRequest(const QString& connectionID);

    // Records an answer; the error when the record could not be written.
    [[nodiscard]] std::optional<QSAgents::AgentError> record(const QSAgents::AgentResponse& response,
                                                             const QSCore::AIConnection& connection);
    // Records a failed or cancelled request of an API-key connection, whose
    // cost is unknown; a plan connection's failure leaves no record.
    [[nodiscard]] std::optional<QSAgents::AgentError> recordUnknownFailure(const QSCore::AIConnection& connection);

private:
    std::optional<QSAgents::AgentError> persist(QList<AIUsageRecord> next);

    QList<AIUsageRecord> m_records;
    QSet<QString> m_budgetedInFlight;
    UsageClock m_clock;
    bool m_unreadable = false;
};

} // namespace Quillstar
