#pragma once

#include "agents/agent_provider.h"
#include "core/background_task.h"
#include "data/json_store.h"
#include "data/product.h"
#include "research_finding.h"

#include <functional>

namespace Quillstar {

// The research findings of every product, kept in research.json, and the
// channel-research job that adds to them. One job at a time: the product
// screen and the scheduled runner share the `running` flag.
class ResearchStore : public JsonStore {
    Q_OBJECT

public:
    static constexpr auto fileName = "research.json";

    using Clock = std::function<QSCore::Date()>;
    // Told on the main thread whether the job added findings and wrote them.
    using Finished = std::function<void(bool added)>;

    explicit ResearchStore(std::optional<QString> file = std::nullopt, Clock now = &QSCore::Date::now,
                           QObject* parent = nullptr);
    ~ResearchStore() override;

    const QList<ResearchFinding>& findings() const { return m_findings; }
    bool running() const { return m_running; }

    // Starts the research job for the product on a worker thread. False at
    // once, with nothing sent and no message, while a job runs or the file
    // could not be read; `finished` is then not called.
    bool run(const Product& product, QSAgents::AgentProviderPtr provider, Finished finished = {});

    // Only the status changes; nothing happens for a finding that is gone.
    void setStatus(const ResearchFinding& finding, ResearchStatus status);
    // Replaces the finding with the same id in place, or appends it.
    bool save(const ResearchFinding& finding);
    // Rewrites the file even when nothing matched.
    bool delete_(const QUuid& id);
    // Removes the product's findings. A job still running for that product
    // then stores nothing: its findings would belong to no product.
    bool deleteAll(const QUuid& productID);
    // Appends the findings whose ids are new; true without writing when none is.
    bool merge(const QList<ResearchFinding>& findings);

    // For the product screen, when no provider could be built for a job.
    void reportError(const QString& sentence) { setErrorMessage(sentence); }

signals:
    void runningChanged();

private:
    bool persist(QList<ResearchFinding> next);
    bool store(const QUuid& productID, const QSAgents::AgentResult<QSAgents::AgentResponse>& result);
    void setRunning(bool running);

    QList<ResearchFinding> m_findings;
    Clock m_now;
    bool m_running = false;
    QUuid m_runProductID;
    bool m_runProductDeleted = false;
    QSCore::BackgroundTask m_task;
};

} // namespace Quillstar
