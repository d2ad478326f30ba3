#include "work_stores.h"

#include "shell/app_environment.h"

#include "data/action_store.h"
#include "data/product_store.h"

#include <algorithm>

namespace Quillstar {

const std::array<WorkStore, 5> workStores = {{
    {
        ProductStore::fileName,
        "Unable to save",
        [](const AppEnvironment& environment) -> JsonStore* { return environment.store; },
        [](const AppEnvironment& environment, const QUuid& productID) { return environment.store->delete_(productID); },
        9,
    },
    {
        ActionStore::fileName,
        "Unable to save action",
        [](const AppEnvironment& environment) -> JsonStore* { return environment.actions; },
        [](const AppEnvironment& environment, const QUuid& productID) { return environment.actions->deleteAll(productID); },
        2,
    },
    // The product's research schedule goes before its actions (step 1), its
    // findings and measurements after them (steps 3 and 4).
    {"research.json", nullptr, nullptr, nullptr, 0},
    {"measurements.json", nullptr, nullptr, nullptr, 0},
    {"schedules.json", nullptr, nullptr, nullptr, 0},
}};

bool deleteProductFromWorkStores(const AppEnvironment& environment, const QUuid& productID)
{
    std::array<const WorkStore*, workStores.size()> steps;
    std::transform(workStores.begin(), workStores.end(), steps.begin(), [](const WorkStore& store) { return &store; });
    std::stable_sort(steps.begin(), steps.end(), [](const WorkStore* a, const WorkStore* b) { return a->deletionStep < b->deletionStep; });
    for (const WorkStore* step : steps) {
        if (step->deleteProduct && !step->deleteProduct(environment, productID))
            return false;
    }
    return true;
}

} // namespace Quillstar
