#pragma once

#include "kit/deferred_rebuild.h"
#include "measurements/results_tab.h"
#include "plan_tab.h"
#include "product_screen.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <map>

class QAbstractButton;
class QButtonGroup;
class QMenu;
class QMessageBox;
class QToolButton;

namespace Quillstar {

class Page;
class ProductStore;

// The screen the user works in for one product: the header with its links
// and More menu, the next step, and the selected tab. All it shows is read
// from the shared stores, and every change goes through them.
class ProductView : public QWidget {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(const QUrl&)> openLink;  // the default browser unless a test says otherwise
        std::function<void(const QString&)> copy;   // the clipboard unless a test says otherwise
        std::function<QSCore::Date()> now = &QSCore::Date::now;
        // Builds the Results tab over the application's measurements; without it the tab is not offered.
        std::function<ResultsTab*(const Product&, ResultsTab::Flag)> resultsTab;
    };

    ProductView(const Product& product, ProductScreen::Shared shared, ProductStore& products, Hooks hooks,
                QWidget* parent = nullptr);

    ProductScreen& screen() { return *m_screen; }
    // Rebuilds now rather than from the event loop (for tests and benchmarks).
    void rebuildNow();

    QAbstractButton* tabButton(ProductTab tab) const;
    QToolButton* moreButton() const { return m_more; }
    // The More menu, its entries built as when it opens.
    QMenu* moreMenu();
    QMessageBox* alert(ProductScreen::Confirmation confirmation) const;
    PlanTab* planTab() const { return m_planTab; }
    ResultsTab* resultsTab() const { return m_resultsTab; }
    Page* page() const { return m_page; }

private:
    void rebuild();
    QWidget* makeHeader();
    QWidget* makeTab();
    void showAlerts();
    void fillMoreMenu();
    void buildVisibleRows();

    ProductScreen::Shared m_shared;
    ProductStore& m_products;
    Hooks m_hooks;
    ProductScreen* m_screen;
    PlanTab::State m_planState;
    QButtonGroup* m_tabs = nullptr;
    std::map<ProductTab, QAbstractButton*> m_tabButtons;
    Page* m_page = nullptr;
    QToolButton* m_more = nullptr;
    QMenu* m_moreMenu = nullptr;
    QPointer<PlanTab> m_planTab;
    QPointer<ResultsTab> m_resultsTab;
    std::map<ProductScreen::Confirmation, QPointer<QMessageBox>> m_alerts;
    bool m_shownGoal = false;
    std::optional<bool> m_hadGoal;
    DeferredRebuild m_deferred;
};

} // namespace Quillstar
