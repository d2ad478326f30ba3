/*
 * Builds the ordered list of places whose error the main window's alert shows: each work store
 * that exists, the plan store just after the research store, and the router last. Each source
 * bundles a title, a getter for its message, a way to clear it and a way to connect its owner's
 * change signal. `current` walks that list in order and returns the first present message with
 * that source's own clear function, so clearing one error lets the next source's error come
 * forward.
 */
#include "error_sources.h"

#include "host/router.h"
#include "work_export/work_stores.h"

#include "data/json_store.h"
#include "research/plan_store.h"
#include "research/research_store.h"

#include <cstring>

namespace Quillstar {

namespace {

constexpr auto planTitle = "Plan";

ErrorSources::Source storeSource(const QString& title, JsonStore* store)
{
    // The lambdas keep the raw store pointer, so the store has to outlive this source and any
    // alert that calls it.
    return {title, [store] { return store->errorMessage(); }, [store] { store->clearErrorMessage(); },
        [store](QObject* receiver, std::function<void()> handler) {
            QObject::connect(store, &JsonStore::errorMessageChanged, receiver, std::move(handler));
        }};
}

ErrorSources::Source planSource(PlanStore* plans)
{
    return {QString::fromUtf8(planTitle), [plans] { return plans->errorMessage(); }, [plans] { plans->clearErrorMessage(); },
        [plans](QObject* receiver, std::function<void()> handler) {
            QObject::connect(plans, &PlanStore::errorMessageChanged, receiver, std::move(handler));
        }};
}

} // namespace

std::optional<Failure> ErrorSources::current() const
{
    // Order decides which error shows: the first source with a message wins, even when that
    // message is empty.
    for (const Source& source : m_sources) {
        if (auto message = source.message())
            return Failure{source.title, std::move(*message), source.clear};
    }
    return std::nullopt;
}

ErrorSources ErrorSources::of(const AppEnvironment& environment)
{
    ErrorSources sources;
    for (const WorkStore& entry : workStores) {
        // A work store the environment lacks gives a null pointer and adds no source.
        if (JsonStore* store = entry.store(environment))
            sources.add(storeSource(QString::fromUtf8(entry.alertTitle), store));
        // The plan store keeps no file; its errors show after research's.
        if (std::strcmp(entry.fileName, ResearchStore::fileName) == 0 && environment.plans)
            sources.add(planSource(environment.plans));
    }
    // The router's error comes after every store's, titled with the application name; clearing
    // sets it back to nullopt.
    Router* router = environment.router;
    sources.add({QStringLiteral("Quillstar"), [router] { return router->errorMessage(); },
        [router] { router->setErrorMessage(std::nullopt); },
        [router](QObject* receiver, std::function<void()> handler) {
            QObject::connect(router, &Router::errorMessageChanged, receiver, std::move(handler));
        }});
    return sources;
}

} // namespace Quillstar
