#pragma once

#include "app_sheet.h"
#include "payload.h"
#include "product_tab.h"
#include "sidebar_item.h"

#include <QObject>
#include <functional>
#include <optional>
#include <variant>

namespace Quillstar {

// The main window's navigation state: what is selected, which product tab
// shows, which sheet is open, the shell's pending error, the feedback sheet,
// the export waiting for its restore to be confirmed (the work export's
// archive, as a payload) and the product waiting for its deletion to be
// confirmed. Views write the
// fields directly and observe the signals; no field changes another.
// Main thread only.
class Router : public QObject {
    Q_OBJECT

public:
    // Reads the companion app's products for an import: the products, or the
    // sentence that says why they could not be read.
    using ImportReader = std::function<std::variant<QList<Product>, QString>()>;

    // Shown when this build has no way to read the companion's products.
    static const QString importUnavailable;

    explicit Router(QObject* parent = nullptr);

    const std::optional<SidebarItem>& selection() const { return m_selection; }
    ProductTab tab() const { return m_tab; }
    const std::optional<AppSheet>& sheet() const { return m_sheet; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool feedbackShown() const { return m_feedbackShown; }
    const std::optional<Product>& deleting() const { return m_deleting; }
    const std::optional<Payload>& restore() const { return m_restore; }

    void setSelection(std::optional<SidebarItem> selection);
    void setTab(ProductTab tab);
    void setSheet(std::optional<AppSheet> sheet);
    void setErrorMessage(std::optional<QString> message);
    void setFeedbackShown(bool shown);
    void setDeleting(std::optional<Product> product);
    void setRestore(std::optional<Payload> archive);

    // The product id of the selection, when a product is selected.
    std::optional<QUuid> selectedProductID() const;

    // Opens the product editor on a new, empty product; nothing is stored.
    void newProduct();
    // Reads the companion's products and opens the import sheet with them,
    // even when there are none; a failure goes to `errorMessage` and leaves
    // the open sheet as it is.
    void startImport();
    void setImportReader(ImportReader reader) { m_importReader = std::move(reader); }

signals:
    void selectionChanged();
    void tabChanged();
    void sheetChanged();
    void errorMessageChanged();
    void feedbackShownChanged();
    void deletingChanged();
    void restoreChanged();

private:
    std::optional<SidebarItem> m_selection = SidebarItem::overview();
    ProductTab m_tab = ProductTab::plan;
    std::optional<AppSheet> m_sheet;
    std::optional<QString> m_errorMessage;
    bool m_feedbackShown = false;
    std::optional<Product> m_deleting;
    std::optional<Payload> m_restore;
    ImportReader m_importReader;
};

} // namespace Quillstar
