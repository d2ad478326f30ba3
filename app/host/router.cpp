/*
 * Stores the main window's navigation state. Each setter emits its own signal only when the new
 * value differs, so writing an unchanged value notifies no one. The helpers at the end open the
 * product editor or the import sheet through `setSheet`, or report a failure through
 * `setErrorMessage`.
 */
#include "router.h"

#include "core/uuid.h"

namespace Quillstar {

const QString Router::importUnavailable = QStringLiteral("Importing from Tessaryn is not available in this version of Quillstar.");

Router::Router(QObject* parent) : QObject(parent) {}

void Router::setSelection(std::optional<SidebarItem> selection)
{
    if (m_selection == selection)
        return;
    m_selection = std::move(selection);
    emit selectionChanged();
}

void Router::setTab(ProductTab tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    emit tabChanged();
}

void Router::setSheet(std::optional<AppSheet> sheet)
{
    // Comparison uses `AppSheet` equality, which covers the kind and the whole subject, so a
    // changed subject under the same id still signals.
    if (m_sheet == sheet)
        return;
    m_sheet = std::move(sheet);
    emit sheetChanged();
}

void Router::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

void Router::setFeedbackShown(bool shown)
{
    if (m_feedbackShown == shown)
        return;
    m_feedbackShown = shown;
    emit feedbackShownChanged();
}

void Router::setDeleting(std::optional<Product> product)
{
    if (m_deleting == product)
        return;
    m_deleting = std::move(product);
    emit deletingChanged();
}

void Router::setRestore(std::optional<Payload> archive)
{
    if (m_restore == archive)
        return;
    m_restore = std::move(archive);
    emit restoreChanged();
}

std::optional<QUuid> Router::selectedProductID() const
{
    // The overview carries no product id, so it yields nothing, as does having no selection at
    // all.
    return m_selection ? m_selection->productID : std::nullopt;
}

void Router::newProduct()
{
    Product product;
    // A fresh id that no stored product has, so `RootActions::isNewProduct` reports it as new when
    // it is saved.
    product.id = QSCore::newUuid();
    setSheet(AppSheet::product(std::move(product)));
}

void Router::startImport()
{
    // Without a reader the open sheet stays and only the error is set.
    if (!m_importReader) {
        setErrorMessage(importUnavailable);
        return;
    }
    auto result = m_importReader();
    // An empty list still opens the import sheet.
    if (auto* products = std::get_if<QList<Product>>(&result))
        setSheet(AppSheet::importing(std::move(*products)));
    else
        setErrorMessage(std::get<QString>(result));
}

} // namespace Quillstar
