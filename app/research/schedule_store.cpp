/*
 * Stores one research schedule per product in a JSON file and runs the schedules that are due. A
 * pass begins in check, which takes a snapshot of the product ids and walks them in continuePass.
 * For a due slot, the pass saves the schedule with the slot marked in flight, starts the job
 * through ResearchStore::run, and resumes when the job's finished callback reports back. The
 * outcome is written only if the stored schedule still equals the in-flight copy. m_checking keeps
 * passes from overlapping, and a failed save calls lock.
 */
#include "schedule_store.h"

#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "data/product_store.h"
#include "research_store.h"
#include "wake_watch.h"

#include <QSet>
#include <QTimer>

namespace Quillstar {

namespace {

const QString openFailure = QStringLiteral("Schedules could not be opened; automatic research is paused. ");
const QString refusedChange = QStringLiteral("Schedules could not be opened, so changes cannot be saved.");
const QString saveFailure = QStringLiteral("The schedule could not be saved. Automatic research is paused. ");
const QString deleteFailure = QStringLiteral("The schedule could not be deleted. ");
const QString restoreFailure = QStringLiteral("The schedules could not be restored. ");
const QString interrupted =
    QStringLiteral("The previous scheduled run was interrupted. Review its results and enable the schedule again.");
const QString connectionChanged = QStringLiteral("AI connection changed. Review and confirm this schedule again.");
const QString researchFailed = QStringLiteral("Research could not be completed.");

} // namespace

// The state of one pass, which lives across the research jobs it awaits.
struct ScheduleStore::Pass {
    QList<QUuid> productIDs; // fixed when the pass starts
    // The index of the next id to look at. It is advanced before each product is checked, so a
    // product that was run or skipped is not visited again when the pass resumes.
    qsizetype next = 0;
    QSCore::Date now;
    QSCore::Calendar calendar;
    ProviderFactory providerFactory;
    std::function<void()> done;
    // These pointers are guarded because a pass can outlive a store while it waits for a job;
    // continuePass stops when any of them is null.
    QPointer<ProductStore> products;
    QPointer<ResearchStore> research;
    QPointer<AISettings> ai;
    QPointer<AIUsageStore> usage;
};

ScheduleStore::ScheduleStore(std::optional<QString> file, ScheduleClock clock, QObject* parent)
    : JsonStore(storeFile(file, QString::fromLatin1(fileName)), parent), m_clock(std::move(clock))
{
    // An unset calendar getter falls back to the current calendar, so triggerCheck can always call
    // it.
    if (!m_clock.calendar)
        m_clock.calendar = &QSCore::Calendar::current;
    load();
}

ScheduleStore::~ScheduleStore() = default;

void ScheduleStore::load()
{
    // A read failure leaves no schedules and skips recovery.
    auto schedules = readFile<QList<ProductSchedule>>(openFailure);
    if (!schedules)
        return;
    m_schedules = std::move(*schedules);
    recoverInterruptedRuns();
}

void ScheduleStore::recoverInterruptedRuns()
{
    // A copy is walked because save replaces entries in m_schedules.
    const QList<ProductSchedule> loaded = m_schedules;
    for (ProductSchedule schedule : loaded) {
        // A slot still marked in flight at load means a run never recorded its outcome; that
        // schedule is switched off and given a message.
        if (!schedule.inFlightSlot)
            continue;
        // The slot stays marked, so the Channels tab can offer a review.
        schedule.enabled = false;
        schedule.lastError = interrupted;
        // Recovery stops at the first failed save, which has already locked the store.
        if (!save(schedule))
            return;
    }
}

std::optional<ProductSchedule> ScheduleStore::find(const QUuid& productID) const
{
    for (const ProductSchedule& schedule : m_schedules)
        if (schedule.productID == productID)
            return schedule;
    return std::nullopt;
}

bool ScheduleStore::save(const ProductSchedule& schedule)
{
    QList<ProductSchedule> next = m_schedules;
    const auto it = std::find_if(next.begin(), next.end(),
                                 [&](const ProductSchedule& s) { return s.productID == schedule.productID; });
    if (it != next.end())
        *it = schedule;
    else
        next.append(schedule);
    // Unlike delete_ and mergeDisabled, a failed save here also locks the store.
    if (JsonStore::persist(m_schedules, std::move(next), {refusedChange, saveFailure}))
        return true;
    lock();
    return false;
}

bool ScheduleStore::delete_(const QUuid& productID)
{
    // With no schedule there is nothing to remove, so the file is not rewritten.
    if (!find(productID))
        return true;
    QList<ProductSchedule> next = m_schedules;
    next.removeIf([&](const ProductSchedule& s) { return s.productID == productID; });
    return JsonStore::persist(m_schedules, std::move(next), {refusedChange, deleteFailure, false});
}

bool ScheduleStore::mergeDisabled(const QList<ProductSchedule>& schedules)
{
    // Keyed by product: a product that already has a schedule keeps it, and later duplicates in
    // the argument are dropped.
    QSet<QUuid> known;
    for (const ProductSchedule& s : m_schedules)
        known.insert(s.productID);
    QList<ProductSchedule> kept;
    for (ProductSchedule s : schedules) {
        if (known.contains(s.productID))
            continue;
        known.insert(s.productID);
        // Restored schedules are switched off, with their error, last attempt and in-flight slot
        // cleared, so nothing runs until the user confirms them again.
        s.enabled = false;
        s.lastError.reset();
        s.lastAttemptAt.reset();
        s.inFlightSlot.reset();
        kept.append(s);
    }
    if (kept.isEmpty())
        return true;
    return JsonStore::persist(m_schedules, m_schedules + kept, {refusedChange, restoreFailure});
}

void ScheduleStore::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}

// --- the runner --------------------------------------------------------------

void ScheduleStore::start(ProductStore& products, ResearchStore& research, AISettings& ai, AIUsageStore& usage,
                          WakeWatchFactory wakeWatch)
{
    // Only the first call wires up the timer and the wake watch.
    if (m_started)
        return;
    m_started = true;
    m_products = &products;
    m_research = &research;
    m_ai = &ai;
    m_usage = &usage;

    m_activity = new QTimer(this);
    m_activity->setInterval(passIntervalMilliseconds);
    // VeryCoarseTimer allows about one second of drift, which a pass every 900 seconds does not
    // need to avoid.
    m_activity->setTimerType(Qt::VeryCoarseTimer);
    connect(m_activity, &QTimer::timeout, this, &ScheduleStore::triggerCheck);
    m_activity->start();

    // Without a factory, the wake watch listens on the system D-Bus.
    m_wakeWatch = wakeWatch ? wakeWatch(this) : new WakeWatch(QDBusConnection::systemBus(), {}, this);
    connect(m_wakeWatch, &WakeWatch::woke, this, &ScheduleStore::triggerCheck);

    // The call is queued, so the first pass runs after start returns and the event loop turns.
    QMetaObject::invokeMethod(this, &ScheduleStore::triggerCheck, Qt::QueuedConnection);
}

void ScheduleStore::triggerCheck()
{
    // The collaborators live as long as the application; when one is gone it
    // is shutting down, and no pass starts.
    if (!m_products || !m_research || !m_ai || !m_usage)
        return;
    check(*m_products, *m_research, *m_ai, *m_usage, m_clock.now(), m_clock.calendar());
}

void ScheduleStore::check(ProductStore& products, ResearchStore& research, AISettings& ai, AIUsageStore& usage,
                          QSCore::Date now, const QSCore::Calendar& calendar,
                          ProviderFactory providerFactory, std::function<void()> done)
{
    // done is still called when no pass starts, so a waiting caller always hears back.
    if (!canSave() || m_checking) {
        if (done)
            done();
        return;
    }
    setChecking(true);
    auto pass = std::make_shared<Pass>();
    // The ids are fixed now: a schedule added during the pass waits for the next pass, and one
    // removed during it is skipped by find.
    for (const ProductSchedule& schedule : m_schedules)
        pass->productIDs.append(schedule.productID);
    pass->now = now;
    pass->calendar = calendar;
    pass->providerFactory = std::move(providerFactory);
    pass->done = std::move(done);
    pass->products = &products;
    pass->research = &research;
    pass->ai = &ai;
    pass->usage = &usage;
    continuePass(pass);
}

void ScheduleStore::continuePass(const std::shared_ptr<Pass>& pass)
{
    // Only a started job leaves this loop by return; every other exit goes through endPass.
    while (pass->next < pass->productIDs.size()) {
        if (!pass->products || !pass->research || !pass->ai || !pass->usage)
            break;
        // Each schedule is looked up afresh, since an earlier job's outcome or a user edit may
        // have changed or removed it.
        const std::optional<ProductSchedule> schedule = find(pass->productIDs.at(pass->next++));
        if (!schedule)
            continue;
        // A job of any origin is under way: the slot waits for a later pass.
        if (pass->research->running())
            continue;
        // When dueSlot finds no due slot, this product is skipped for the pass.
        const std::optional<QSCore::Date> slot = schedule->dueSlot(pass->now, pass->calendar);
        if (!slot)
            continue;
        const QList<Product>& products = pass->products->products();
        // A schedule whose product is gone stays stored but is not run.
        if (std::none_of(products.begin(), products.end(),
                         [&](const Product& p) { return p.id == schedule->productID; }))
            continue;

        const AISettings& ai = *pass->ai;
        // The route recorded at confirmation must match the current AI settings; any difference
        // stores a message and skips the run, while the schedule stays switched on.
        if (schedule->connectionID != ai.selectedID() || schedule->model != ai.model() ||
            schedule->routingSignature != ai.routingSignature()) {
            ProductSchedule noted = *schedule;
            noted.lastError = connectionChanged;
            save(noted);
            continue;
        }

        // The attempt and slot are saved before the request, so an interrupted run is found by
        // recoverInterruptedRuns at the next load; if this save fails, nothing is sent.
        ProductSchedule inFlight = *schedule;
        inFlight.lastAttemptAt = pass->now;
        inFlight.inFlightSlot = slot;
        if (!save(inFlight))
            break;
        runJob(pass, inFlight, *slot);
        return; // the pass goes on when the job has ended
    }
    endPass(pass);
}

void ScheduleStore::runJob(const std::shared_ptr<Pass>& pass, const ProductSchedule& inFlight, QSCore::Date slot)
{
    // ended runs once per job. Success records the slot as completed and clears the error. Failure
    // stores the error and keeps the earlier lastCompletedSlot.
    const auto ended = [this, pass, inFlight, slot](std::optional<QString> error) {
        ProductSchedule outcome = inFlight;
        if (error) {
            outcome.lastError = std::move(error);
        } else {
            outcome.lastCompletedSlot = slot;
            outcome.lastError.reset();
        }
        // Only a failed write-back ends the pass; a schedule the user changed meanwhile counts as
        // written, and the pass goes on.
        if (writeBack(outcome, inFlight))
            continuePass(pass);
        else
            endPass(pass);
    };

    const QSAgents::AgentResult<QSAgents::AgentProviderPtr> provider =
        pass->providerFactory ? pass->providerFactory() : pass->ai->provider(*pass->usage);
    if (!provider.hasValue()) {
        // The job fails before any request goes out, and the provider's error text, or the generic
        // one, becomes lastError.
        ended(provider.hasError() ? provider.error().description() : researchFailed);
        return;
    }
    // continuePass has just checked, in the same call, that this product exists.
    const Product product = *std::find_if(pass->products->products().begin(), pass->products->products().end(),
                                           [&](const Product& p) { return p.id == inFlight.productID; });
    // If the store is destroyed before the job ends, finished does nothing.
    QPointer<ScheduleStore> self(this);
    QPointer<ResearchStore> research = pass->research;
    const auto finished = [self, research, ended](bool ok) {
        if (!self)
            return;
        // On failure, the research store's current message, if it has one, becomes the schedule's
        // error; an example is its text for an answer with no usable links.
        if (ok)
            ended(std::nullopt);
        else
            ended(research && research->errorMessage() ? *research->errorMessage() : researchFailed);
    };
    // run refuses without calling finished, so the refusal is reported here as a failure.
    if (!pass->research->run(product, provider.value(), finished))
        finished(false);
}

bool ScheduleStore::writeBack(ProductSchedule outcome, const ProductSchedule& inFlight)
{
    // The in-flight mark is cleared in whatever gets written.
    outcome.inFlightSlot.reset();
    // Saved, switched off or deleted by the user meanwhile: their version stays.
    if (find(inFlight.productID) != inFlight)
        return true;
    // The result of this save decides whether the pass continues.
    return save(outcome);
}

void ScheduleStore::endPass(const std::shared_ptr<Pass>& pass)
{
    setChecking(false);
    // exchange empties done before calling it, so it cannot run twice for one pass.
    if (pass->done)
        std::exchange(pass->done, {})();
}

} // namespace Quillstar
