// Showing a product's Plan tab with 100 and with 1,000 actions. Rows are
// built as the page scrolls towards them, so the larger plan should cost at
// most about three times the smaller one.
#include "bench_main.h"
#include "workspace/product_view.h"

#include "agents/memory_secret_store.h"
#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "core/uuid.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "data/user_defaults.h"
#include "host/router.h"
#include "research/plan_store.h"
#include "research/research_store.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Quillstar;

namespace {

// Joins a file name onto the temporary folder's path.
QString path(const QTemporaryDir& folder, const char* name) { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }

void BM_ShowPlanTab(benchmark::State& state)
{
    QTemporaryDir folder;
    const QSCore::Date now = QSCore::Date::now();
    Product product{QSCore::newUuid(), QStringLiteral("Tidepool"), QStringLiteral("https://tidepool.example"),
                    QStringLiteral("Sea kayakers"), QStringLiteral("100 paying users")};
    ProductStore products(path(folder, "products.json"));
    products.save(product);
    ActionStore actions(path(folder, "actions.json"));
    QList<GrowthAction> plan;
    // Builds range(0) actions. Every fifth one is complete, the channel alternates, and each is
    // created one second earlier than the one before.
    for (int i = 0; i < state.range(0); ++i) {
        GrowthAction a{QSCore::newUuid(), product.id, QStringLiteral("Share the launch story in community %1").arg(i),
                       i % 2 ? QStringLiteral("Instagram") : QStringLiteral("Forum"),
                       QStringLiteral("Makers there ask for build stories."), i % 5 == 0, now.addingSeconds(-i)};
        a.priority = 1 + i % 3;
        a.week = 1 + i % 4;
        a.draft = QStringLiteral("I built this because the tools I tried were slow.");
        plan.append(std::move(a));
    }
    actions.addPlan(plan);
    ResearchStore research(path(folder, "research.json"));
    PlanStore plans;
    Router router;
    UserDefaults defaults(path(folder, "defaults.json"));
    AISettings ai(defaults, QSAgents::APIKeyStore(QStringLiteral("bench"), std::make_shared<QSAgents::MemorySecretStore>()),
                  ProviderConstructors{});
    AIUsageStore usage(path(folder, "ai-usage.json"));
    // Holds pointers to the stores above, which live on the stack until the benchmark ends; the
    // fields are filled in order.
    const ProductScreen::Shared shared{&router, &actions, &research, &plans, &ai, &usage};

    for (auto _ : state) {
        // Each iteration builds a new view, so it times a first showing. The link and copy hooks
        // do nothing, and the third hook always returns the same `now`.
        ProductView view(product, shared, products, {[](const QUrl&) {}, [](const QString&) {}, [now] { return now; }});
        view.resize(900, 900);
        view.show();
        // Lets the shown view lay out and paint before its built rows are read.
        QCoreApplication::processEvents();
        // Reading builtRows keeps the work from being optimized away.
        benchmark::DoNotOptimize(view.planTab()->builtRows());
    }
}
BENCHMARK(BM_ShowPlanTab)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    return Quillstar::Bench::run<QApplication>(argc, argv);
}
