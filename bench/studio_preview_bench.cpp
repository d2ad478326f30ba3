// Typing into a slide's headline with the studio's preview open: each
// keystroke changes the post and redraws the large frame and the thumbnails.
// What matters is the time the main thread spends per keystroke, which must
// stay under a frame time even when the drawing itself takes longer.

#include "bench_main.h"
#include "studio/post_preview.h"
#include "studio/post_studio.h"

#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "data/action_store.h"
#include "data/user_defaults.h"
#include "research/research_store.h"
#include "agents/memory_secret_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace Quillstar;

struct Bench {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    AIUsageStore usage{dir.filePath(QStringLiteral("ai-usage.json"))};
    ActionStore actions{dir.filePath(QStringLiteral("actions.json"))};
    ResearchStore research{dir.filePath(QStringLiteral("research.json"))};
    AISettings ai{defaults, QSAgents::APIKeyStore(QStringLiteral("bench"), std::make_shared<QSAgents::MemorySecretStore>())};
    std::unique_ptr<PostStudio> studio;

    explicit Bench(const QString& platform)
    {
        Product product;
        product.name = QStringLiteral("Tiny Planner");
        GrowthAction action;
        action.id = QUuid::createUuid();
        action.productID = product.id;
        action.title = QStringLiteral("Share the launch");
        SocialPost post = SocialPost::blank(product, action);
        for (int n = 1; n <= 8; ++n) {
            PostSlide slide;
            slide.headline = QStringLiteral("Point %1 of the week").arg(n);
            slide.body = QStringLiteral("Why it matters, in one sentence that wraps onto a second line.");
            slide.rank = n;
            post.slides.append(slide);
        }
        post.platformIDs = {platform};
        action.post = post;
        studio = std::make_unique<PostStudio>(action, product, QList<GrowthAction>{}, QList<ResearchFinding>{},
                                              StudioStores{actions, &research, ai, usage}, StudioHost{},
                                              StudioPlaces{dir.filePath(QStringLiteral("PostImages")), {}, dir.filePath(QStringLiteral("run"))});
    }
};

// Main-thread time per keystroke, the preview redrawing as it would on screen.
void BM_TypeWithPreview(benchmark::State& state)
{
    const QString platform = state.range(0) == 0 ? QStringLiteral("instagram") : QStringLiteral("tiktok");
    Bench bench(platform);
    PostPreview preview(*bench.studio);
    QObject::connect(bench.studio.get(), &PostStudio::postChanged, &preview, &PostPreview::refresh);
    int typed = 0;
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bench.studio->editPost([&](SocialPost& post) { post.hook.headline += QChar(u'a' + typed++ % 26); });
        QCoreApplication::processEvents();
        worst = std::max(worst, timer.nsecsElapsed() / 1e6);
    }
    while (preview.renderer().pending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    state.counters["worst_ms"] = worst;
    state.counters["on_worker"] = preview.renderer().drawsOnWorker() ? 1 : 0;
}
BENCHMARK(BM_TypeWithPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char* argv[])
{
    return Quillstar::Bench::run<QApplication>(argc, argv);
}
