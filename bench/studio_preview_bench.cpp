// Typing into a slide's headline with the studio's preview open: each
// keystroke changes the post and redraws the large frame and the thumbnails.
// What matters is the time the main thread spends per keystroke, which must
// stay under a frame time even when the drawing itself takes longer.
//
// And a key typed into each long text field of the studio's sheet, shown
// offscreen, against the same key in a plain text field of the same size
// holding the same text, measured in turns in the same run.

#include "bench_main.h"
#include "kit/growing_text_edit.h"
#include "studio/caption_editor.h"
#include "studio/post_preview.h"
#include "studio/post_studio.h"
#include "studio/post_studio_view.h"
#include "studio/slide_editor.h"

#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "data/action_store.h"
#include "data/user_defaults.h"
#include "research/research_store.h"
#include "agents/memory_secret_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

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

    StudioPlaces places() const { return {dir.filePath(QStringLiteral("PostImages")), {}, dir.filePath(QStringLiteral("run"))}; }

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
                                              StudioStores{actions, &research, ai, usage}, StudioHost{}, places());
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

// A text of `length` characters made of sentences, in paragraphs of about
// four hundred characters as captions are written, ending with hashtags.
QString longText(qsizetype length)
{
    static const char* const words[] = {"planning", "the", "week", "takes", "ten", "minutes", "when", "every", "task", "has",
                                        "one", "place", "and", "Monday", "starts", "with", "a", "list", "you", "trust"};
    QString text;
    int word = 0;
    int sentence = 0;
    while (text.size() < length - 24) {
        QString next = QString::fromLatin1(words[word % std::size(words)]);
        if (sentence == 0)
            next[0] = next[0].toUpper();
        text += next;
        ++word;
        if (++sentence == 11) {
            sentence = 0;
            text += QLatin1Char('.');
            text += text.size() % 400 < 60 ? QStringLiteral("\n\n") : QStringLiteral(" ");
        } else {
            text += QLatin1Char(' ');
        }
    }
    text += QStringLiteral(" #planning #focus");
    while (text.size() < length)
        text += QLatin1Char('!');
    return text.left(length);
}

// The studio's long text fields a key is typed into.
enum class Field { mainCaption, platformCaption, headline, body };

struct KeyTimes {
    std::vector<double> studio;
    std::vector<double> plain;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Lets the event loop do what a key set off: the queued refits and list
// updates, the layout passes and the painting of what they marked dirty.
void settle()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

// Counts the paints a widget gets, to show that the measured keys include them.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// One key: typed into the focused field, then everything the event loop does about it.
double typeKey(QWidget* field, int typed)
{
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(field, char('a' + typed % 26));
    settle();
    return timer.nsecsElapsed() / 1e6;
}

// A key into one field of the sheet, beside the same key in a plain field.
void BM_StudioKey(benchmark::State& state)
{
    const auto field = Field(state.range(0));
    const qsizetype length = state.range(1);
    const QString text = longText(length);
    const QString platform = QStringLiteral("instagram");

    Bench bench(platform);
    SocialPost post = bench.studio->post();
    post.platformIDs = {platform, QStringLiteral("x"), QStringLiteral("linkedin")};
    post.hook.headline = QStringLiteral("Your Monday plan is lying");
    post.caption = longText(600);
    const qsizetype edited = 2; // the third slide
    switch (field) {
    case Field::mainCaption: post.caption = text; break;
    case Field::platformCaption: post.captions.insert(platform, text); break;
    case Field::headline: post.slides[edited].headline = text; break;
    case Field::body: post.slides[edited].body = text; break;
    }
    GrowthAction action = bench.studio->action();
    action.post = post;
    PostStudioView view(action, bench.studio->product(), {}, {}, StudioStores{bench.actions, &bench.research, bench.ai, bench.usage},
                        bench.places());
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("The sheet did not show");
        return;
    }
    const bool captions = field == Field::mainCaption || field == Field::platformCaption;
    view.studio().setSelection(captions ? PostSelection{PostSelection::Kind::captions}
                                        : PostSelection::slide(post.slides[edited].id));
    settle();
    GrowingTextEdit* studioField = nullptr;
    if (auto* editor = qobject_cast<CaptionEditor*>(view.editor()))
        studioField = field == Field::mainCaption ? editor->mainCaption() : editor->platformCaption(platform);
    else if (auto* editor = qobject_cast<SlideEditor*>(view.editor()))
        studioField = field == Field::headline ? editor->headline() : editor->body();
    if (!studioField) {
        state.SkipWithError("The field is not in the sheet");
        return;
    }
    view.activateWindow();
    studioField->setFocus();
    studioField->moveCursor(QTextCursor::End);

    QPlainTextEdit plain;
    plain.setFont(studioField->font());
    plain.setPlainText(text);
    plain.resize(studioField->size());
    plain.show();
    if (!QTest::qWaitForWindowExposed(&plain)) {
        state.SkipWithError("The plain field did not show");
        return;
    }
    plain.moveCursor(QTextCursor::End);
    settle();

    PaintCounter studioPaints, plainPaints;
    studioField->viewport()->installEventFilter(&studioPaints);
    plain.viewport()->installEventFilter(&plainPaints);
    // A few keys first, so both sides have drawn and cached what they keep.
    for (int typed = 0; typed < 4; ++typed) {
        typeKey(studioField, typed);
        typeKey(&plain, typed);
    }
    studioPaints.paints = plainPaints.paints = 0;

    KeyTimes times;
    int typed = 0;
    for (auto _ : state) {
        // The plain field's key goes first on even keys and second on odd ones.
        const bool plainFirst = typed % 2 == 0;
        if (plainFirst)
            times.plain.push_back(typeKey(&plain, typed));
        const double studioKey = typeKey(studioField, typed);
        times.studio.push_back(studioKey);
        if (!plainFirst)
            times.plain.push_back(typeKey(&plain, typed));
        state.SetIterationTime(studioKey / 1e3);
        ++typed;
    }
    while (view.preview()->renderer().pending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (studioField->toPlainText() != plain.toPlainText())
        state.SkipWithError("The studio's field and the plain field hold different texts");
    state.counters["median_ms"] = median(times.studio);
    state.counters["worst_ms"] = *std::max_element(times.studio.begin(), times.studio.end());
    state.counters["plain_median_ms"] = median(times.plain);
    state.counters["plain_worst_ms"] = *std::max_element(times.plain.begin(), times.plain.end());
    state.counters["ratio"] = median(times.studio) / median(times.plain);
    state.counters["paints"] = double(studioPaints.paints) / typed;
    state.counters["plain_paints"] = double(plainPaints.paints) / typed;
}

void studioKeyArguments(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"field", "length"});
    for (const Field field : {Field::mainCaption, Field::platformCaption, Field::headline, Field::body})
        for (const int length : {2000, 10000})
            bench->Args({int(field), length});
}
BENCHMARK(BM_StudioKey)->Apply(studioKeyArguments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char* argv[])
{
    return Quillstar::Bench::run<QApplication>(argc, argv);
}
