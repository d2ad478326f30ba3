#pragma once

#include "companion/tessaryn_handoff_status.h"
#include "data/growth_action.h"
#include "data/product.h"
#include "plan_sections.h"

#include <QSet>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace Quillstar {

// The Plan tab: one product's actions grouped by where they stand in the
// plan. Rows are built in batches as the page scrolls towards them, so a
// plan of a thousand actions costs what its first screenful costs.
class PlanTab : public QWidget {
    Q_OBJECT

public:
    // What the tab keeps while its product screen lives: it survives every
    // rebuild from the stores.
    struct State {
        QSet<QUuid> expanded;
        bool showCompleted = false;
        int builtRows = 0; // rows built so far, so a rebuild keeps what was shown
    };

    struct Callbacks {
        std::function<void()> restart;
        std::function<void(const std::optional<GrowthAction>&)> makePost;
        std::function<void()> createPlan;
        std::function<void(const GrowthAction&)> edit; // also for "Add Action" with a new action
        std::function<void(const GrowthAction&, bool)> setComplete;
        std::function<void(const QUrl&)> openLink;
        std::function<void(const QString&)> copy;
        std::function<QSCore::Date()> now;
        // The companion's hand-off: all four or none.
        std::function<void(const GrowthAction&)> sendToTessaryn;
        std::function<std::optional<TessarynHandoffStatus>(const GrowthAction&)> tessarynStatus;
        std::function<QWidget*(const GrowthAction&, QWidget* parent)> statusLine;
        std::function<bool()> tessarynAvailable;
    };

    static constexpr int rowBatch = 25;

    PlanTab(const Product& product, const QList<GrowthAction>& actions, bool planRunning, State& state, Callbacks callbacks,
            QWidget* parent = nullptr);

    // Builds the next batch of rows; false when every row is built.
    bool buildMore();
    int builtRows() const { return m_built; }
    int totalRows() const { return int(m_items.size()); }

    // The Make a Post menu, its entries built as when it opens.
    QMenu* postMenu();
    QPushButton* createPlanButton() const { return m_createPlan; }

    // Rebuilds the tab (the window asks for it when the time moved on).
    std::function<void()> requestRebuild;

private:
    struct Item {
        enum class Kind { title, row, completedToggle } kind;
        QString text;
        bool red = false;
        GrowthAction action;
    };

    QWidget* makeHeader(const Product& product, const PlanSections::Grouping& grouping, bool planRunning);
    QWidget* makeEmptyState(bool planRunning);
    QWidget* makeItem(const Item& item);
    void fillPostMenu();

    State& m_state;
    Callbacks m_callbacks;
    QList<GrowthAction> m_actions;
    QList<Item> m_items;
    int m_built = 0;
    QVBoxLayout* m_column = nullptr;
    QMenu* m_postMenu = nullptr;
    QPushButton* m_createPlan = nullptr;
};

} // namespace Quillstar
