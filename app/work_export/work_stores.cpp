#include "work_stores.h"

#include "shell/app_environment.h"

#include "data/action_store.h"
#include "data/product_store.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"

namespace Quillstar {

// What refers to the product goes before the product itself: its research
// schedule first, so that no scheduled run starts for it meanwhile, then its
// actions, findings and measurements, and the product record last.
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
    {
        ResearchStore::fileName,
        "Research",
        [](const AppEnvironment& environment) -> JsonStore* { return environment.research; },
        [](const AppEnvironment& environment, const QUuid& productID) { return environment.research->deleteAll(productID); },
        3,
    },
    {
        MeasurementStore::fileName,
        "Results",
        [](const AppEnvironment& environment) -> JsonStore* { return environment.measurements; },
        [](const AppEnvironment& environment, const QUuid& productID) {
            return environment.measurements->deleteAll(productID);
        },
        4,
    },
    {
        ScheduleStore::fileName,
        "Schedule",
        [](const AppEnvironment& environment) -> JsonStore* { return environment.schedules; },
        [](const AppEnvironment& environment, const QUuid& productID) { return environment.schedules->delete_(productID); },
        1,
    },
}};

} // namespace Quillstar
