/*
 * Keeps the usage record of AI requests and uses it as the gate for budgeted connections. The
 * constructor loads the file. `begin` checks a connection's spend for the month and marks it in
 * flight, and `endRequest` clears that mark. `record` and `recordUnknownFailure` each append one
 * record through `persist`, which writes the whole new list before it replaces the in-memory copy
 * and emits `changed`. While `canSave` is false, `begin` refuses every request, and a failed write
 * locks the store.
 */
#include "ai_usage_store.h"

#include "core/uuid.h"

#include <cmath>

namespace Quillstar {

using QSAgents::AgentError;
using QSCore::AIConnection;
using QSCore::ConnectionMode;

namespace {

const QString openFailure = QStringLiteral("AI usage could not be opened. AI requests are paused. ");
const QString writeFailure = QStringLiteral("AI usage could not be saved. Further AI requests are paused. ");
const QString pausedRefusal = QStringLiteral("AI usage could not be saved. AI requests are paused.");
const QString recordFailure =
    QStringLiteral("The AI replied, but its usage could not be recorded; further AI requests are paused.");
const QString invalidBudget =
    QStringLiteral("A token budget needs a positive amount and valid input/output token prices.");
const QString inFlightLeadIn = QStringLiteral("Another budgeted request is already running for ");
const QString unpricedRefusal = QStringLiteral(
    "This month's token use has unpriced requests. The budget cannot be checked reliably until next month.");
const QString budgetReachedLeadIn = QStringLiteral("The estimated monthly token budget has been reached for ");

bool validPrice(const std::optional<double>& price)
{
    // A price must be present, finite and not negative; zero is accepted, so a free model can
    // still carry a budget.
    return price && std::isfinite(*price) && *price >= 0;
}

// The title the refusals name: the connection's kind in API-key mode, as only
// API-key connections are budgeted.
QString budgetTitle(const AIConnection& connection)
{
    return QSCore::ConnectionKey{connection.provider, ConnectionMode::apiKey}.title();
}

} // namespace

AIUsageStore::AIUsageStore(std::optional<QString> file, UsageClock clock, QObject* parent)
    : JsonStore(storeFile(file, QString::fromLatin1(fileName)), parent), m_clock(std::move(clock))
{
    if (auto records = readFile<QList<AIUsageRecord>>(openFailure))
        m_records = std::move(*records);
    // This is read only once, so only a failed read keeps `persist` from writing; a later failed
    // write locks the store instead.
    m_unreadable = !canSave();
}

double AIUsageStore::estimatedCost(const QString& connectionID, QSCore::Date date, const QSCore::Calendar& calendar) const
{
    // Records count when their connection matches and their date falls in the calendar month of
    // `date`; an unpriced record adds 0 here, whereas `begin` refuses on one.
    const QSCore::Calendar::Month month = calendar.month(date);
    double total = 0;
    for (const AIUsageRecord& record : m_records)
        if (record.connectionID == connectionID && month.contains(record.date))
            total += record.estimatedTokenCost.value_or(0);
    return total;
}

std::optional<AgentError> AIUsageStore::begin(const AIConnection& connection, QSCore::Date now,
                                              const QSCore::Calendar& calendar)
{
    // The save check comes before the budget check, so even plan and unbudgeted requests are
    // refused while the store cannot save.
    if (!canSave())
        return AgentError::failed(pausedRefusal);
    // Only API-key connections with a budget are gated and marked; any other passes without a
    // mark, so a later `endRequest` for it changes nothing.
    if (connection.mode != ConnectionMode::apiKey || !connection.monthlyBudgetUSD)
        return std::nullopt;

    const double budget = *connection.monthlyBudgetUSD;
    // A NaN or infinite budget fails `isfinite`, and a budget of 0 fails the positive test; either
    // gives `notConfigured` rather than a limit refusal.
    if (!std::isfinite(budget) || budget <= 0 || !validPrice(connection.inputPricePerMTok)
        || !validPrice(connection.outputPricePerMTok))
        return AgentError::notConfigured(invalidBudget);
    // The first request's cost is not yet recorded, so a second request on the same connection is
    // refused until `endRequest` clears the mark.
    if (m_budgetedInFlight.contains(connection.id))
        return AgentError::limitReached(inFlightLeadIn + budgetTitle(connection) + QLatin1Char('.'));

    const QSCore::Calendar::Month month = calendar.month(now);
    double spent = 0;
    for (const AIUsageRecord& record : m_records) {
        if (record.connectionID != connection.id || !month.contains(record.date))
            continue;
        // A single unpriced record in the month ends the loop with a refusal, since the month's
        // spend can no longer be known.
        if (!record.estimatedTokenCost)
            return AgentError::limitReached(unpricedRefusal);
        spent += *record.estimatedTokenCost;
    }
    // Reaching the budget refuses. With a budget of 5.00, a spend of 5.00 is refused, while 4.99
    // passes even if this request then goes over.
    if (spent >= budget)
        return AgentError::limitReached(budgetReachedLeadIn + budgetTitle(connection) + QLatin1Char('.'));

    // The mark is set only after every check has passed, so a refused request leaves nothing for
    // `endRequest` to clear.
    m_budgetedInFlight.insert(connection.id);
    return std::nullopt;
}

void AIUsageStore::endRequest(const QString& connectionID)
{
    m_budgetedInFlight.remove(connectionID);
}

std::optional<AgentError> AIUsageStore::record(const QSAgents::AgentResponse& response, const AIConnection& connection)
{
    std::optional<double> cost;
    // The token counts are added as doubles so that two large counts cannot overflow an integer.
    // When both counts are 0, no cost is set and the record is unpriced.
    if (double(response.inputTokens) + double(response.outputTokens) >= 1)
        cost = connection.cost(response.inputTokens, response.outputTokens);
    // Prices so large that the cost overflows give no usable figure: the
    // request counts as unpriced rather than making the file unwritable.
    if (cost && !std::isfinite(*cost))
        cost.reset();

    // The list is copied and the copy is extended, so `m_records` changes only if the write
    // succeeds.
    QList<AIUsageRecord> next = m_records;
    // The date comes from the store's clock at recording time, not from the `now` passed to
    // `begin`.
    next.append({QSCore::newUuid(), m_clock.now(), connection.id, response.model, response.inputTokens,
                 response.outputTokens, cost});
    return persist(std::move(next));
}

std::optional<AgentError> AIUsageStore::recordUnknownFailure(const AIConnection& connection)
{
    if (connection.mode != ConnectionMode::apiKey)
        return std::nullopt;
    QList<AIUsageRecord> next = m_records;
    // A record with no tokens and no cost is unpriced, so `begin` refuses this connection's budget
    // for the rest of that month.
    next.append({QSCore::newUuid(), m_clock.now(), connection.id, connection.model, 0, 0, std::nullopt});
    return persist(std::move(next));
}

std::optional<AgentError> AIUsageStore::persist(QList<AIUsageRecord> next)
{
    // A file that could not be read is never overwritten. After a failed
    // write the record of a request that had already passed the gate is still
    // written: the list is the last one written whole plus that record.
    if (m_unreadable)
        return AgentError::failed(recordFailure);
    if (!writeWith([&](QSCore::Json::Emitter& out) { QSCore::Json::put(out, next); }, writeFailure, true)) {
        // After a failed write the store is locked, and the in-memory list stays as the last list
        // written whole.
        lock();
        return AgentError::failed(recordFailure);
    }
    m_records = std::move(next);
    emit changed();
    return std::nullopt;
}

} // namespace Quillstar
