/*
 * Runs one plan job at a time. `generate` keeps the product's planned findings, builds the request
 * and starts a background task. Its completion callback clears the task, lets `finish` publish
 * either an error or a preview, and only then marks the store idle. `finish` publishes nothing
 * when the product has disappeared meanwhile. Each preview gets a fresh id.
 */
#include "plan_store.h"

#include "core/uuid.h"
#include "job_failure.h"
#include "plan_output.h"
#include "plan_request.h"

namespace Quillstar {

namespace {

const QString failure = QStringLiteral("The plan could not be created. ");
const QString nothingReturned = QStringLiteral("No actions were returned. Try again or add more product details.");

} // namespace

PlanStore::PlanStore(ProductExists productExists, QObject* parent)
    : QObject(parent), m_productExists(std::move(productExists))
{
}

PlanStore::~PlanStore()
{
    // Cancels a job still in progress when the store is destroyed.
    m_task.cancel();
}

void PlanStore::setRunning(bool running)
{
    // Emits only on a real change, so repeated calls with the same value stay silent.
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
}

void PlanStore::reportError(const QString& sentence)
{
    // Always emits, even for the same sentence, so a repeated failure is shown again.
    m_errorMessage = sentence;
    emit errorMessageChanged();
}

void PlanStore::clearErrorMessage()
{
    if (!m_errorMessage)
        return;
    m_errorMessage.reset();
    emit errorMessageChanged();
}

void PlanStore::clearPreview()
{
    if (!m_preview)
        return;
    m_preview.reset();
    emit previewChanged();
}

void PlanStore::generate(const Product& product, const QList<ResearchFinding>& findings,
                         QSAgents::AgentProviderPtr provider)
{
    Q_ASSERT(provider);
    // A call while a job runs is dropped, not queued; its findings are not used later.
    if (m_running)
        return;
    setRunning(true);
    QList<ResearchFinding> kept;
    for (const ResearchFinding& finding : findings)
        if (finding.productID == product.id && finding.status == ResearchStatus::planned)
            kept.append(finding);
    m_task = QSCore::startBackgroundTask(
        this,
        [provider = std::move(provider), request = PlanRequest::make(product, kept)](const QSCore::CancelToken& cancel) {
            return provider->runGuarded(request, cancel);
        },
        [this, product, kept](QSAgents::AgentResult<QSAgents::AgentResponse> result) {
            m_task = {};
            finish(product, kept, result);
            // Cleared after `finish`, so anyone reacting to `runningChanged` already sees the new
            // preview or error.
            setRunning(false);
        });
}

void PlanStore::finish(const Product& product, const QList<ResearchFinding>& kept,
                       const QSAgents::AgentResult<QSAgents::AgentResponse>& result)
{
    // A product deleted during the job drops the result silently, with no error either.
    if (m_productExists && !m_productExists(product.id))
        return;
    if (!result.hasValue()) {
        reportError(failure + JobFailure::description(result));
        return;
    }
    PlanOutput output;
    try {
        // A malformed or mismatched answer throws DecodeError; its message follows the failure
        // sentence.
        output = QSCore::Json::decode<PlanOutput>(result.value().json);
    } catch (const QSCore::Json::DecodeError& error) {
        reportError(failure + error.message());
        return;
    }
    // Only the exact source links of the findings that were sent may survive into proposals.
    QSet<QString> allowedSources;
    for (const ResearchFinding& finding : kept)
        allowedSources.insert(finding.sourceURL);
    QStringList otherLinks;
    // Unlike the request's "Other product links" line, this list also includes the chosen product
    // link.
    for (const ProductLink& link : product.usableLinks())
        otherLinks.append(link.url);
    QList<GrowthAction> actions =
        output.proposals(product.id, allowedSources, PlanRequest::productLink(product), otherLinks);
    // Also reached when every returned item lacks a title, because `proposals` skips those.
    if (actions.isEmpty()) {
        reportError(nothingReturned);
        return;
    }
    m_preview = PlanPreview{QSCore::newUuid(), product.id, std::move(actions)};
    emit previewChanged();
}

} // namespace Quillstar
