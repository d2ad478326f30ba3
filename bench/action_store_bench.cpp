// Loading and saving actions.json at growing sizes; reports JSON throughput.
#include "bench_main.h"
#include "data/action_store.h"

#include "core/uuid.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Quillstar;

namespace {

// Builds `count` actions under one fresh product id. Every third one (i = 0, 3, 6…) is complete
// and carries one history event. Priority cycles 1–3 and week cycles 1–4; for example, i = 4 gives
// priority 2, week 1, not complete.
QList<GrowthAction> sampleActions(int count)
{
    QList<GrowthAction> actions;
    actions.reserve(count);
    const QUuid product = QSCore::newUuid();
    for (int i = 0; i < count; ++i) {
        GrowthAction a{QSCore::newUuid(), product, QStringLiteral("Share the launch story in community %1").arg(i),
                       QStringLiteral("Indie Hackers"), QStringLiteral("Makers there ask for build stories; reply to comments within a day."),
                       i % 3 == 0, QSCore::Date{757382400.0 + i}};
        a.priority = 1 + i % 3;
        a.week = 1 + i % 4;
        a.draft = QStringLiteral("I built this because the tools I tried were slow. Here is what I learned.");
        a.sourceURL = QStringLiteral("https://www.indiehackers.com/group/launch");
        if (a.isComplete)
            a.history = QList<ActionEvent>{{QSCore::newUuid(), QSCore::Date{757400000.5}, QStringLiteral("Completed"), std::nullopt}};
        actions.append(std::move(a));
    }
    return actions;
}

qint64 fileSize(const QString& path)
{
    return QFile(path).size();
}

void BM_SaveActions(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("actions.json");
    const QList<GrowthAction> plan = sampleActions(int(state.range(0)));
    ActionStore store(file);
    // Before the loop the store holds every action but the first; each iteration saves that first
    // action.
    store.addPlan(plan.mid(1));
    for (auto _ : state) {
        // One change rewrites the whole file, as every user edit does.
        if (!store.save(plan.first()))
            state.SkipWithError("save failed");
    }
    // Bytes per iteration come from the file's size after the loop, with the whole plan stored.
    state.SetBytesProcessed(state.iterations() * fileSize(file));
    state.counters["records"] = double(plan.size());
}

void BM_LoadActions(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("actions.json");
    {
        // The writing store lives in its own scope and is gone before the timed loop, where each
        // iteration builds a fresh store from the file.
        ActionStore store(file);
        store.addPlan(sampleActions(int(state.range(0))));
    }
    for (auto _ : state) {
        ActionStore store(file);
        // A load counts as failed when the number of actions read differs from the number written.
        if (store.actions().size() != state.range(0))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(store.actions().data());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(file));
}

} // namespace

BENCHMARK(BM_SaveActions)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadActions)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    return Quillstar::Bench::run<QCoreApplication>(argc, argv);
}
