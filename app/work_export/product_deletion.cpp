/*
 * Deletes a product from every work store, in the order of each store's deletion step, then
 * forgets its remembered Search Console property in the user defaults. The second overload puts a
 * store set and defaults into an environment and takes the same path. The confirmation title is
 * built here too.
 */
#include "product_deletion.h"

#include "work_stores.h"

#include "core/uuid.h"
#include "data/user_defaults.h"
#include "host/app_environment.h"

#include <algorithm>

namespace Quillstar::ProductDeletion {

namespace {

const QString titleFormat = QStringLiteral("Delete %1?");
const QString unnamed = QStringLiteral("product");

// Every store's part of the deletion, in step order; false as soon as one fails.
bool deleteFromWorkStores(const AppEnvironment& environment, const QUuid& productID)
{
    // Pointers are sorted instead of the shared store table, so the table keeps its declared
    // order; stable_sort keeps that order among stores with equal steps.
    std::array<const WorkStore*, workStores.size()> steps;
    std::transform(workStores.begin(), workStores.end(), steps.begin(), [](const WorkStore& store) { return &store; });
    std::stable_sort(steps.begin(), steps.end(), [](const WorkStore* a, const WorkStore* b) { return a->deletionStep < b->deletionStep; });
    return std::all_of(steps.begin(), steps.end(), [&](const WorkStore* step) {
        // A store without a deletion function counts as done; all_of stops at the first false, so
        // the later steps never run.
        return !step->deleteProduct || step->deleteProduct(environment, productID);
    });
}

} // namespace

QString confirmationTitle(const std::optional<QString>& productName)
{
    return titleFormat.arg(productName.value_or(unnamed));
}

bool run(const QUuid& productID, const AppEnvironment& environment)
{
    // The defaults entry is removed only after every store step succeeded.
    if (!deleteFromWorkStores(environment, productID))
        return false;
    environment.defaults->remove(QString::fromLatin1(searchPropertyKeyPrefix) + QSCore::uuidText(productID));
    return true;
}

bool run(const QUuid& productID, const WorkStoreSet& stores, UserDefaults& defaults)
{
    AppEnvironment environment;
    environment.store = &stores.products;
    environment.actions = &stores.actions;
    environment.research = &stores.research;
    environment.measurements = &stores.measurements;
    environment.schedules = &stores.schedules;
    environment.defaults = &defaults;
    return run(productID, environment);
}

} // namespace Quillstar::ProductDeletion
