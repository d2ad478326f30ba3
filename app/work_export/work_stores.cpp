#include "work_stores.h"

#include "host/app_environment.h"

#include "data/action_store.h"
#include "data/product_store.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"

namespace Quillstar {

namespace {

// The entry of the store that `member` of AppEnvironment points to: the
// store's type, and with it its file name, comes from the member.
template <auto member>
WorkStore entry(const char* alertTitle, bool (*deleteProduct)(const AppEnvironment&, const QUuid&), int deletionStep)
{
    using Store = std::remove_pointer_t<std::remove_reference_t<decltype(std::declval<AppEnvironment&>().*member)>>;
    return {
        Store::fileName,
        alertTitle,
        [](AppEnvironment& environment) -> std::unique_ptr<JsonStore> {
            auto store = std::make_unique<Store>();
            environment.*member = store.get();
            return store;
        },
        [](const AppEnvironment& environment) -> JsonStore* { return environment.*member; },
        deleteProduct,
        deletionStep,
    };
}

} // namespace

// What refers to the product goes before the product itself: its research
// schedule first, so that no scheduled run starts for it meanwhile, then its
// actions, findings and measurements, and the product record last.
const std::array<WorkStore, 5> workStores = {{
    entry<&AppEnvironment::store>(
        "Unable to save",
        [](const AppEnvironment& environment, const QUuid& productID) { return environment.store->delete_(productID); },
        9),
    entry<&AppEnvironment::actions>(
        "Unable to save action",
        [](const AppEnvironment& environment, const QUuid& productID) { return environment.actions->deleteAll(productID); },
        2),
    entry<&AppEnvironment::research>(
        "Research",
        [](const AppEnvironment& environment, const QUuid& productID) { return environment.research->deleteAll(productID); },
        3),
    entry<&AppEnvironment::measurements>(
        "Results",
        [](const AppEnvironment& environment, const QUuid& productID) {
            return environment.measurements->deleteAll(productID);
        },
        4),
    entry<&AppEnvironment::schedules>(
        "Schedule",
        [](const AppEnvironment& environment, const QUuid& productID) { return environment.schedules->delete_(productID); },
        1),
}};

std::vector<std::unique_ptr<JsonStore>> createWorkStores(AppEnvironment& environment)
{
    std::vector<std::unique_ptr<JsonStore>> stores;
    stores.reserve(workStores.size());
    for (const WorkStore& store : workStores)
        stores.push_back(store.create(environment));
    return stores;
}

} // namespace Quillstar
