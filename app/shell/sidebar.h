#pragma once

#include "data/product.h"
#include "kit/deferred_rebuild.h"

#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

class QListView;
class QStandardItemModel;
class QToolButton;

namespace Quillstar {

class ActionStore;
class PlainButton;
class ProductStore;

// The left column of the main window: the overview, the user's products with
// their number of open actions, a row for adding a product, and the
// feedback entry pinned at the bottom. It shows what the stores hold and
// hands every choice to its callbacks.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr auto overviewTitle = "Overview";
    static constexpr auto productsTitle = "Products";
    static constexpr auto addProductTitle = "Add Product";
    static constexpr auto addProductHelp = "Add a product";
    static constexpr auto feedbackTitle = "Send Feedback";
    static constexpr auto feedbackHelp = "Request a feature, report a problem or tell us what you think";
    static constexpr auto editProductTitle = "Edit Product";
    static constexpr auto deleteProductTitle = "Delete Product…";
    static constexpr auto settingsTitle = "Settings";
    static constexpr auto settingsHelp = "Open settings";
    static constexpr auto newProductTitle = "New Product";
    static constexpr auto importTitle = "Import from Tessaryn…";

    // The kinds of rows, as the list model's item data (`kindRole`) names them.
    enum class RowKind { overview, header, product, addProduct };
    static constexpr int kindRole = Qt::UserRole + 1;
    static constexpr int productIDRole = Qt::UserRole + 2;
    static constexpr int openCountRole = Qt::UserRole + 3;
    static constexpr int badgeRole = Qt::UserRole + 4;

    Sidebar(ProductStore& products, ActionStore& actions, QWidget* parent = nullptr);

    // The row shown as chosen: a product's, or the overview's when there is none.
    // A product that is no longer listed leaves no row chosen.
    void setSelection(std::optional<QUuid> productID);

    std::function<void()> onSelectOverview;
    std::function<void(const QUuid& productID)> onSelectProduct;
    std::function<void()> onNewProduct;
    std::function<void()> onImport;
    std::function<void(const Product& product)> onEditProduct;
    std::function<void(const Product& product)> onDeleteProduct;
    std::function<void()> onFeedback;
    std::function<void()> onOpenSettings;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void applySelection();
    void chosen();
    void activated(const QModelIndex& index);
    void showContextMenu(const QPoint& position);
    static void call(const std::function<void()>& callback);

    ProductStore& m_products;
    ActionStore& m_actions;
    QListView* m_list;
    QStandardItemModel* m_model;
    std::optional<QUuid> m_selection;
    // The list is never rebuilt inside one of its own event handlers.
    DeferredRebuild m_rebuild{this, [this] { rebuild(); }};
    bool m_applying = false;
};

} // namespace Quillstar
