/*
 * Keeps the research findings in memory and in their JSON file, and runs one channel-research job
 * at a time on a background task. run marks the store as running and starts the task. The task's
 * result comes back to store, which decodes the answer, keeps the valid findings and appends them
 * to the list as it stands at that moment. After loading, every edit copies the list, changes the
 * copy and hands it to persist. deleteAll flags a running job for the same product, so that job's
 * results are dropped.
 */
#include "research_store.h"

#include "job_failure.h"
#include "research_output.h"
#include "research_request.h"

#include <QSet>

namespace Quillstar {

namespace {

// Messages that end in a space get a cause appended; runFailure, for example, is followed by the
// job's failure or decode text in store.
const QString openFailure = QStringLiteral("Research could not be opened. No changes will be saved. ");
const QString refusedChange = QStringLiteral("Research could not be opened, so changes cannot be saved.");
const QString writeFailure = QStringLiteral("Research could not be saved. ");
const QString runFailure = QStringLiteral("Research could not be completed. ");
const QString nothingUsable =
    QStringLiteral("No usable source links were returned. Try again or adjust the audience.");

} // namespace

ResearchStore::ResearchStore(std::optional<QString> file, Clock now, QObject* parent)
    : JsonStore(storeFile(file, QString::fromLatin1(fileName)), parent), m_now(std::move(now))
{
    // When reading fails, the list stays empty.
    if (auto findings = readFile<QList<ResearchFinding>>(openFailure))
        m_findings = std::move(*findings);
}

ResearchStore::~ResearchStore()
{
    // Its answer could no longer be delivered; let the worker stop early.
    m_task.cancel();
}

bool ResearchStore::persist(QList<ResearchFinding> next)
{
    return JsonStore::persist(m_findings, std::move(next), {refusedChange, writeFailure});
}

void ResearchStore::setRunning(bool running)
{
    // Emits only on a real change, so listeners are never told twice.
    if (m_running == running)
        return;
    m_running = running;
    emit runningChanged();
}

bool ResearchStore::run(const Product& product, QSAgents::AgentProviderPtr provider, Finished finished)
{
    // The worker calls through the provider, so a null one is a caller error.
    Q_ASSERT(provider);
    // No request goes out whose findings could not be stored.
    if (m_running || !canSave())
        return false;
    // running is set before the task starts, so a second call from the product screen or the
    // scheduled runner is refused.
    setRunning(true);
    // The product id and a cleared flag let deleteAll mark this run's answer as belonging to no
    // product.
    m_runProductID = product.id;
    m_runProductDeleted = false;
    m_task = QSCore::startBackgroundTask(
        this,
        [provider = std::move(provider), request = ResearchRequest::make(product)](const QSCore::CancelToken& cancel) {
            return provider->runGuarded(request, cancel);
        },
        [this, productID = product.id, finished = std::move(finished)](
            QSAgents::AgentResult<QSAgents::AgentResponse> result) {
            // The findings are stored first, then the task is cleared and running drops, so
            // finished may start another job at once.
            const bool added = store(productID, result);
            m_task = {};
            setRunning(false);
            if (finished)
                finished(added);
        });
    return true;
}

bool ResearchStore::store(const QUuid& productID, const QSAgents::AgentResult<QSAgents::AgentResponse>& result)
{
    // A deleteAll for this product during the run discards the answer without a message.
    if (m_runProductDeleted)
        return false;
    if (!result.hasValue()) {
        setErrorMessage(runFailure + JobFailure::description(result));
        return false;
    }
    ResearchOutput output;
    try {
        // A decode error, such as a missing key or a wrong type, becomes the visible message, and
        // the list is untouched.
        output = QSCore::Json::decode<ResearchOutput>(result.value().json);
    } catch (const QSCore::Json::DecodeError& error) {
        setErrorMessage(runFailure + error.message());
        return false;
    }
    // m_now is read on completion, so findings carry the date the answer arrived.
    const QList<ResearchFinding> added = output.validFindings(productID, m_now());
    // If every item lacks a name or a usable link, the run counts as a failure and finished gets
    // false.
    if (added.isEmpty()) {
        setErrorMessage(nothingUsable);
        return false;
    }
    // The list as it stands now: edits made while the job ran are kept.
    return persist(m_findings + added);
}

void ResearchStore::setStatus(const ResearchFinding& finding, ResearchStatus status)
{
    // The edit works on a copy that only persist takes in.
    QList<ResearchFinding> next = m_findings;
    const auto it = std::find_if(next.begin(), next.end(), [&](const ResearchFinding& f) { return f.id == finding.id; });
    // Findings are matched by id only; the other fields of the finding passed in are ignored.
    if (it == next.end())
        return;
    it->status = status;
    persist(std::move(next));
}

bool ResearchStore::save(const ResearchFinding& finding)
{
    QList<ResearchFinding> next = m_findings;
    const auto it = std::find_if(next.begin(), next.end(), [&](const ResearchFinding& f) { return f.id == finding.id; });
    if (it != next.end())
        *it = finding;
    else
        next.append(finding);
    return persist(std::move(next));
}

bool ResearchStore::delete_(const QUuid& id)
{
    QList<ResearchFinding> next = m_findings;
    // Every finding with that id is removed.
    next.removeIf([&](const ResearchFinding& f) { return f.id == id; });
    return persist(std::move(next));
}

bool ResearchStore::deleteAll(const QUuid& productID)
{
    // Only a run of this same product is flagged; the next run clears the flag.
    if (m_running && m_runProductID == productID)
        m_runProductDeleted = true;
    QList<ResearchFinding> next = m_findings;
    next.removeIf([&](const ResearchFinding& f) { return f.productID == productID; });
    return persist(std::move(next));
}

bool ResearchStore::merge(const QList<ResearchFinding>& findings)
{
    // known starts with the stored ids and grows as findings are kept, so a duplicate inside the
    // argument is added once, and the first copy wins.
    QSet<QUuid> known;
    for (const ResearchFinding& f : m_findings)
        known.insert(f.id);
    QList<ResearchFinding> kept;
    for (const ResearchFinding& f : findings) {
        if (known.contains(f.id))
            continue;
        known.insert(f.id);
        kept.append(f);
    }
    // Nothing new: true, and the file is not touched.
    if (kept.isEmpty())
        return true;
    return persist(m_findings + kept);
}

} // namespace Quillstar
