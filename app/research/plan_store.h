#pragma once

#include "agents/agent_provider.h"
#include "core/background_task.h"
#include "data/product.h"
#include "plan_preview.h"
#include "research_finding.h"

#include <QObject>
#include <functional>
#include <optional>

namespace Quillstar {

// Runs the plan job for one product at a time and holds its proposals until
// the user has reviewed them. Owns no file; nothing is kept across launches.
class PlanStore : public QObject {
    Q_OBJECT

public:
    // Whether a product still exists; a plan for a product deleted while its
    // job ran is dropped. Without one, every product counts as existing.
    using ProductExists = std::function<bool(const QUuid& productID)>;

    explicit PlanStore(ProductExists productExists = {}, QObject* parent = nullptr);
    ~PlanStore() override;

    bool running() const { return m_running; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<PlanPreview>& preview() const { return m_preview; }

    // Starts the plan job on a worker thread with the product's findings
    // selected for the plan (others passed in are left out). Does nothing
    // while a job runs. Outcomes show only in the published fields.
    void generate(const Product& product, const QList<ResearchFinding>& findings, QSAgents::AgentProviderPtr provider);

    // The main window clears these once it has shown them.
    void clearErrorMessage();
    void clearPreview();
    // For the product screen, when no provider could be built for a job.
    void reportError(const QString& sentence);

signals:
    void runningChanged();
    void errorMessageChanged();
    void previewChanged();

private:
    void finish(const Product& product, const QList<ResearchFinding>& kept,
                const QSAgents::AgentResult<QSAgents::AgentResponse>& result);
    void setRunning(bool running);

    ProductExists m_productExists;
    bool m_running = false;
    std::optional<QString> m_errorMessage;
    std::optional<PlanPreview> m_preview;
    QSCore::BackgroundTask m_task;
};

} // namespace Quillstar
