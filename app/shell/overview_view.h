#pragma once

#include "core/date.h"
#include "kit/deferred_rebuild.h"

#include <QUuid>
#include <QWidget>
#include <functional>

namespace Quillstar {

class ActionStore;
class Page;
class ProductStore;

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
    static constexpr auto completedTitle = "Completed in 7 days";
    static constexpr auto nextActionsTitle = "Next actions";
    static constexpr auto productsTitle = "Products";
    static constexpr auto addProductTitle = "Add Product";
    static constexpr auto createPlanPrefix = "Create a plan for ";
    static constexpr auto openPrefix = "Open ";
    static constexpr auto moreSuffix = " more in your products";

    OverviewView(ProductStore& products, ActionStore& actions, QWidget* parent = nullptr);

    // Opens a product; `toPlan` also turns its screen to the Plan tab.
    std::function<void(const QUuid& productID, bool toPlan)> onOpenProduct;
    std::function<void()> onNewProduct;
    std::function<void()> onImport;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    QWidget* figuresSection(QSCore::Date now);
    QWidget* nextActionsSection(QSCore::Date now);
    QWidget* productsSection();
    void openProduct(const QUuid& id, bool toPlan);

    ProductStore& m_products;
    ActionStore& m_actions;
    Page* m_page;
    // Never inside the handler of one of the page's own controls.
    DeferredRebuild m_rebuild{this, [this] { rebuild(); }};
};

} // namespace Quillstar
