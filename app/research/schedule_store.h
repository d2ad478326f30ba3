#pragma once

#include "agents/agent_provider.h"
#include "agents/agent_result.h"
#include "core/calendar.h"
#include "data/json_store.h"
#include "product_schedule.h"

#include <QPointer>
#include <functional>
#include <memory>

class QTimer;

namespace Quillstar {

class AISettings;
class AIUsageStore;
class ProductStore;
class ResearchStore;
class WakeWatch;

// What the runner's triggers read; tests set their own so that nothing waits.
struct ScheduleClock {
    std::function<QSCore::Date()> now = &QSCore::Date::now;
    std::function<QSCore::Calendar()> calendar; // the user's current one when unset
};

// The research schedules of every product, kept in schedules.json, and the
// runner that carries them out while the application is open: a pass every
// 900 seconds, after the computer wakes, and once at start. A pass runs the
// research of each schedule whose slot is due, one after another, marking
// the slot in flight before the request and recording the outcome after it,
// unless the user changed the schedule meanwhile.
//
// A store that could not read its file, or failed to save a schedule, runs
// nothing more until the application starts again.
class ScheduleStore : public JsonStore {
    Q_OBJECT

public:
    static constexpr auto fileName = "schedules.json";
    static constexpr int passIntervalMilliseconds = 900'000;

    // Makes the provider of a scheduled job instead of the research route.
    using ProviderFactory = std::function<QSAgents::AgentResult<QSAgents::AgentProviderPtr>()>;
    // Makes the wake watch when the runner starts.
    using WakeWatchFactory = std::function<WakeWatch*(QObject* parent)>;

    explicit ScheduleStore(std::optional<QString> file = std::nullopt, ScheduleClock clock = {}, QObject* parent = nullptr);
    ~ScheduleStore() override;

    const QList<ProductSchedule>& schedules() const { return m_schedules; }
    bool started() const { return m_started; }
    bool checking() const { return m_checking; }

    // Replaces the product's schedule in place, or appends it. A failure
    // stops automatic research until the next start.
    bool save(const ProductSchedule& schedule);
    // True when the product had no schedule or it was removed.
    bool delete_(const QUuid& productID);
    // Adds restored schedules of products that have none, switched off.
    bool mergeDisabled(const QList<ProductSchedule>& schedules);

    // Starts the runner: the repeating pass, the pass after a wake, and one
    // pass now. Only the first call does anything.
    void start(ProductStore& products, ResearchStore& research, AISettings& ai, AIUsageStore& usage,
               WakeWatchFactory wakeWatch = {});

    // One pass at `now`, counting slots in `calendar`. Returns at once (and
    // calls `done`) while another pass runs or nothing can be saved.
    // `done` is called on the main thread when the pass has ended.
    void check(ProductStore& products, ResearchStore& research, AISettings& ai, AIUsageStore& usage, QSCore::Date now,
               const QSCore::Calendar& calendar, ProviderFactory providerFactory = {},
               std::function<void()> done = {});

signals:
    void checkingChanged();

private:
    struct Pass;

    void load();
    void recoverInterruptedRuns();
    void triggerCheck();
    void continuePass(const std::shared_ptr<Pass>& pass);
    void runJob(const std::shared_ptr<Pass>& pass, const ProductSchedule& inFlight, QSCore::Date slot);
    // Writes the outcome when the schedule is still the in-flight copy; false
    // when that write failed and the pass must end.
    bool writeBack(ProductSchedule outcome, const ProductSchedule& inFlight);
    void endPass(const std::shared_ptr<Pass>& pass);
    std::optional<ProductSchedule> find(const QUuid& productID) const;
    void setChecking(bool checking);

    QList<ProductSchedule> m_schedules;
    ScheduleClock m_clock;
    bool m_started = false;
    bool m_checking = false;
    QTimer* m_activity = nullptr;
    WakeWatch* m_wakeWatch = nullptr;
    QPointer<ProductStore> m_products;
    QPointer<ResearchStore> m_research;
    QPointer<AISettings> m_ai;
    QPointer<AIUsageStore> m_usage;
};

} // namespace Quillstar
