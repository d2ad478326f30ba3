#pragma once

#include "core/date.h"
#include "kit/deferred_rebuild.h"
#include "overview_figures.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>

namespace Quillstar {

class ActionStore;
class MeasurementStore;
class Page;
class ProductStore;
class ResearchStore;

// The dashboard across all products: how much work is open, the most
// pressing actions (each can be completed with one click), and one card per
// product. Everything shown is worked out from the stores whenever they
// change; nothing is kept.
class OverviewView : public QWidget {
    Q_OBJECT

public:
    static constexpr auto title = "Overview";
    static constexpr auto openActionsTitle = "Open actions";
    static constexpr auto dueNowTitle = "Due now";
    static constexpr auto channelsToReviewTitle = "Channels to review";
    static constexpr auto completedTitle = "Completed in 7 days";
    static constexpr auto nextActionsTitle = "Next actions";
    static constexpr auto productsTitle = "Products";
    static constexpr auto addProductTitle = "Add Product";
    static constexpr auto createPlanPrefix = "Create a plan for ";
    static constexpr auto openPrefix = "Open ";
    static constexpr auto moreSuffix = " more in your products";

    OverviewView(ProductStore& products, ActionStore& actions, ResearchStore& research, MeasurementStore& measurements,
                 QWidget* parent = nullptr);

    // Opens a product; `toPlan` also turns its screen to the Plan tab.
    std::function<void(const QUuid& productID, bool toPlan)> onOpenProduct;
    std::function<void()> onNewProduct;
    std::function<void()> onImport;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* figuresSection(const OverviewFigures::ActionRefs& open, QSCore::Date now);
    QWidget* nextActionsSection(const OverviewFigures::ActionRefs& open, QSCore::Date now);
    QWidget* productsSection();
    void openProduct(const QUuid& id, bool toPlan);
    // Product cards are made as they come near the page's visible part: a
    // large work folder has hundreds of products, of which a window shows
    // a few.
    void scheduleCardBuild();
    void buildCardsInView();

    ProductStore& m_products;
    ActionStore& m_actions;
    ResearchStore& m_research;
    MeasurementStore& m_measurements;
    Page* m_page;
    // The clock the figures and timings were worked out at, and how far it
    // moves before a showing works them out again.
    QSCore::Date m_builtAt;
    static constexpr double clockStep = 1;
    QList<QPointer<QWidget>> m_cardSlots;
    bool m_cardBuildScheduled = false;
    // Never inside the handler of one of the page's own controls.
    DeferredRebuild m_rebuild{this, [this] { rebuild(); }};
};

} // namespace Quillstar
