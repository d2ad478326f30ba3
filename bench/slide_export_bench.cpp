// Drawing and encoding a 12-slide post for all ten platforms, on every core,
// beside the bare encoding of the same frames: export cost should be the
// encoding, with drawing adding little on top.

#include "bench_main.h"
#include "posts/post_export_encoding.h"
#include "posts/social_platforms.h"

#include "slide_render/parallel_for.h"
#include "slide_render/render_output.h"
#include "slide_render/slide_renderer.h"

#include <QColorSpace>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace {

using namespace SlideRender;
using Quillstar::PlatformOutput;
using Quillstar::SocialPlatform;

constexpr int postFrames = 12;

QImage picture(int width, int height, QColor from, QColor to)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setColorSpace(QColorSpace::SRgb);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 120, 200));
        painter.drawEllipse(QPointF((i * 97) % width, (i * 53) % height), width / 14.0, width / 14.0);
    }
    return image;
}

const QImage& photo()
{
    static const QImage image = picture(2400, 1600, QColor(40, 90, 160), QColor(240, 170, 90));
    return image;
}

const QImage& screenshot()
{
    static const QImage image = picture(1170, 2532, QColor(246, 246, 248), QColor(200, 200, 210));
    return image;
}

const QImage& icon()
{
    static const QImage image = picture(512, 512, QColor(255, 120, 40), QColor(200, 40, 90));
    return image;
}

// Frame i of n as the post renderer builds it: hook, slides (every third
// over a photo, every third with a screenshot), call to action with the icon.
RenderSlide frame(int i, int n)
{
    RenderSlide slide;
    slide.headline = QStringLiteral("Ship a week of launch posts before lunch, slide %1").arg(i + 1);
    slide.body = QStringLiteral("What we learned drafting forty carousels for a tiny app, in one sentence or two.");
    slide.anchor = TextAnchor::bottom;
    if (i == 0) {
        slide.footerText = QStringLiteral("Quillstar");
        slide.footerImage = icon();
        if (n > 1)
            slide.cue = QStringLiteral("Swipe →");
    } else if (i == n - 1) {
        slide.image = RenderImage{icon(), ImageRole::icon, ImagePlacement::inset};
    } else {
        slide.kicker = QStringLiteral("%1/%2").arg(i + 1).arg(n);
        slide.emphasis = QStringLiteral("launch posts");
        if (i % 3 == 1)
            slide.image = RenderImage{photo(), ImageRole::photo, ImagePlacement::background};
        else if (i % 3 == 2)
            slide.image = RenderImage{screenshot(), ImageRole::screenshot, ImagePlacement::inset};
    }
    return slide;
}

RenderTheme theme()
{
    return {*RenderColor::fromHex(u"#111318"), RenderColor::white(), *RenderColor::fromHex(u"#C9CDD6"),
            *RenderColor::fromHex(u"#FF7A3D"), std::nullopt};
}

struct Job {
    const SocialPlatform* platform;
    int index;
    int count;
};

std::vector<Job> jobs()
{
    std::vector<Job> all;
    for (const SocialPlatform& platform : Quillstar::SocialPlatforms::all()) {
        const int n = std::min(postFrames, platform.maxItems);
        for (int i = 0; i < n; ++i)
            all.push_back({&platform, i, n});
    }
    return all;
}

QImage draw(const Job& job)
{
    const RenderCanvas canvas{job.platform->pixelWidth, job.platform->pixelHeight, job.platform->safe};
    return SlideRenderer::render(frame(job.index, job.count), canvas, theme());
}

// Encodes every image platform's frames as the export does (Instagram down
// its JPEG ladder, the others PNG or JPEG under their byte limits) and joins the
// document platform's frames into one PDF; returns the bytes made.
qint64 encodeAll(const std::vector<Job>& all, const std::vector<QImage>& frames)
{
    std::atomic<qint64> bytes{0};
    QList<QImage> pages;
    std::vector<size_t> images;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].platform->output == PlatformOutput::pdf)
            pages.append(frames[i]);
        else
            images.push_back(i);
    }
    forEachInParallel(qsizetype(images.size()), [&](qsizetype k) {
        const size_t i = images[size_t(k)];
        if (const auto encoded = Quillstar::PostExport::encode(frames[i], *all[i].platform))
            bytes += encoded->data.size();
    });
    if (const auto pdf = RenderOutput::pdf(pages, QStringLiteral("Ship a week of launch posts")))
        bytes += pdf->size();
    return bytes;
}

void BM_DrawAndEncodeAllPlatforms(benchmark::State& state)
{
    const std::vector<Job> all = jobs();
    for (auto _ : state) {
        std::vector<QImage> frames(all.size());
        // Image platforms draw and encode each frame in one go; the
        // document's frames are drawn alongside and joined afterwards.
        std::atomic<qint64> bytes{0};
        forEachInParallel(qsizetype(all.size()), [&](qsizetype i) {
            frames[size_t(i)] = draw(all[size_t(i)]);
            if (all[size_t(i)].platform->output != PlatformOutput::pdf)
                if (const auto encoded = Quillstar::PostExport::encode(frames[size_t(i)], *all[size_t(i)].platform))
                    bytes += encoded->data.size();
        });
        QList<QImage> pages;
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].platform->output == PlatformOutput::pdf)
                pages.append(frames[i]);
        if (const auto pdf = RenderOutput::pdf(pages, QStringLiteral("Ship a week of launch posts")))
            bytes += pdf->size();
        benchmark::DoNotOptimize(bytes.load());
    }
    state.counters["frames"] = double(all.size());
}
BENCHMARK(BM_DrawAndEncodeAllPlatforms)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_EncodeAllPlatforms(benchmark::State& state)
{
    const std::vector<Job> all = jobs();
    std::vector<QImage> frames(all.size());
    forEachInParallel(qsizetype(all.size()), [&](qsizetype i) { frames[size_t(i)] = draw(all[size_t(i)]); });
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeAll(all, frames));
    state.counters["frames"] = double(all.size());
}
BENCHMARK(BM_EncodeAllPlatforms)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// One frame on one core, to show where the time of a frame goes.
void BM_DrawOneFrame(benchmark::State& state)
{
    const SocialPlatform& instagram = *Quillstar::SocialPlatforms::platform(u"instagram");
    const Job job{&instagram, int(state.range(0)), postFrames};
    for (auto _ : state)
        benchmark::DoNotOptimize(draw(job));
}
BENCHMARK(BM_DrawOneFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_EncodeOneFramePng(benchmark::State& state)
{
    const SocialPlatform& instagram = *Quillstar::SocialPlatforms::platform(u"instagram");
    const QImage drawn = draw({&instagram, int(state.range(0)), postFrames});
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderOutput::png(drawn));
}
BENCHMARK(BM_EncodeOneFramePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    return Quillstar::Bench::run<QGuiApplication>(argc, argv);
}
