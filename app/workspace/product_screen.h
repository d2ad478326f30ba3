#pragma once

#include "core/date.h"
#include "data/growth_action.h"
#include "data/product.h"
#include "product_next_step.h"
#include "research/research_finding.h"

#include <QObject>
#include <functional>
#include <optional>

namespace Quillstar {

class ActionStore;
class AISettings;
class AIUsageStore;
class MeasurementStore;
class PlanStore;
class ResearchStore;
class Router;
class ScheduleStore;
class TessarynHandoffStore;

// The product screen without its widgets: what it reads of the shared
// stores for one product, its three confirmations and the flows they start.
// It keeps no copy of store data; every list is read afresh on each call.
// Main thread only.
class ProductScreen : public QObject {
    Q_OBJECT

public:
    struct Shared {
        Router* router = nullptr;
        ActionStore* actions = nullptr;
        ResearchStore* research = nullptr;
        PlanStore* plans = nullptr;
        AISettings* ai = nullptr;
        AIUsageStore* usage = nullptr;
        ScheduleStore* schedules = nullptr;
        MeasurementStore* measurements = nullptr;
        TessarynHandoffStore* handoffs = nullptr;
    };
    using Clock = std::function<QSCore::Date()>;

    enum class Confirmation { research, plan, restart };

    // The texts of a confirmation, read when it is shown.
    struct Alert {
        QString title;
        QString confirm;
        QString message;

        bool operator==(const Alert&) const = default;
    };

    static const QString cancelText;

    ProductScreen(Product product, Shared shared, Clock now = &QSCore::Date::now, QObject* parent = nullptr);

    const Product& product() const { return m_product; }
    // A newer value of the same product; the confirmations stay as they are.
    void setProduct(Product product);

    QList<ResearchFinding> findings() const;
    QList<GrowthAction> actions() const;

    // Whether the product has a measured goal; nothing without a measurement store.
    std::optional<bool> hasGoal() const;
    std::optional<ProductNextStep::Card> nextStep() const;
    // Carries out the button of the card `nextStep` gives now.
    void runNextStep();

    // The unfinished actions with a week that a restart reschedules.
    qsizetype restartableCount() const;
    // "Restart Plan from Today…" is offered.
    bool offersRestart() const { return restartableCount() > 0; }

    bool asking(Confirmation confirmation) const;
    void ask(Confirmation confirmation);
    Alert alert(Confirmation confirmation) const;
    // Closes the confirmation; `confirmed` runs its flow.
    void answer(Confirmation confirmation, bool confirmed);

    // Handed two-way to the Results tab.
    bool showGoal() const { return m_showGoal; }
    void setShowGoal(bool show);

    // Opens the post studio on the action, or first makes a social-post action.
    void makePost(const std::optional<GrowthAction>& action);
    // The More menu's "Make a Post…": the first post candidate, else a new action.
    void makePostFromMenu();
    void editProduct();
    void deleteProduct();

signals:
    // A confirmation was raised or closed, or `showGoal` changed.
    void flagsChanged();

private:
    void research();
    void plan();
    void restart();

    Product m_product;
    Shared m_shared;
    Clock m_now;
    bool m_confirmResearch = false;
    bool m_confirmPlan = false;
    bool m_showGoal = false;
    bool m_confirmRestart = false;
};

} // namespace Quillstar
