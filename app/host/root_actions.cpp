/*
 * Answers the root view's questions by looking up records in the product and action stores, and
 * carries out each sheet's confirm through the stores and the router. Every confirm closes the
 * sheet only after its store call succeeds.
 */
#include "root_actions.h"

#include "router.h"

#include "data/action_store.h"
#include "data/product_store.h"

namespace Quillstar::RootActions {

namespace {

// Returns a pointer to the first record with that id, or null when none has it.
template <class Record>
const Record* find(const QList<Record>& records, const QUuid& id)
{
    const auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
    return it == records.end() ? nullptr : &*it;
}

} // namespace

std::optional<Product> selectedProduct(const AppEnvironment& environment)
{
    const auto id = environment.router->selectedProductID();
    if (!id)
        return std::nullopt;
    const Product* product = find(environment.store->products(), *id);
    // A selection whose product has since been deleted yields nothing, just like the overview.
    return product ? std::optional(*product) : std::nullopt;
}

Detail detail(const AppEnvironment& environment)
{
    if (selectedProduct(environment))
        return Detail::product;
    // With no selected product, an empty store gives the welcome screen and any products give the
    // overview.
    return environment.store->products().isEmpty() ? Detail::welcome : Detail::overview;
}

bool isNewProduct(const AppEnvironment& environment, const QUuid& id)
{
    return !find(environment.store->products(), id);
}

bool saveProduct(const AppEnvironment& environment, const Product& edited)
{
    // Whether it is new is decided now, not when the editor opened.
    const bool isNew = isNewProduct(environment, edited.id);
    // On failure the selection, the tab and the sheet stay as they were.
    if (!environment.store->save(edited))
        return false;
    // `isNew` has to be computed before the save, because afterwards the store holds the id and
    // every product would look existing.
    if (isNew) {
        environment.router->setSelection(SidebarItem::product(edited.id));
        environment.router->setTab(ProductTab::plan);
    }
    closeSheet(environment);
    return true;
}

bool isNewAction(const AppEnvironment& environment, const QUuid& id)
{
    return !find(environment.actions->actions(), id);
}

QString destination(const AppEnvironment& environment, const GrowthAction& action)
{
    const Product* product = find(environment.store->products(), action.productID);
    return product ? product->website : QString();
}

bool saveAction(const AppEnvironment& environment, const GrowthAction& edited)
{
    if (!environment.actions->save(edited))
        return false;
    closeSheet(environment);
    return true;
}

bool deleteAction(const AppEnvironment& environment, const QUuid& id)
{
    if (!environment.actions->delete_(id))
        return false;
    closeSheet(environment);
    return true;
}

QSet<QUuid> existingProductIDs(const AppEnvironment& environment)
{
    QSet<QUuid> ids;
    for (const Product& product : environment.store->products())
        ids.insert(product.id);
    return ids;
}

bool importProducts(const AppEnvironment& environment, const QList<Product>& chosen)
{
    if (!environment.store->importProducts(chosen))
        return false;
    // With an empty choice the store is still asked and the sheet still closes, but the selection
    // is left alone.
    if (!chosen.isEmpty())
        environment.router->setSelection(SidebarItem::product(chosen.first().id));
    closeSheet(environment);
    return true;
}

std::optional<Product> productOf(const AppEnvironment& environment, const GrowthAction& action)
{
    const Product* product = find(environment.store->products(), action.productID);
    return product ? std::optional(*product) : std::nullopt;
}

GrowthAction storedAction(const AppEnvironment& environment, const GrowthAction& action)
{
    const GrowthAction* stored = find(environment.actions->actions(), action.id);
    // Falls back to the given action when the store no longer holds or never held it.
    return stored ? *stored : action;
}

void closeSheet(const AppEnvironment& environment)
{
    environment.router->setSheet(std::nullopt);
}

} // namespace Quillstar::RootActions
