/*
 * Converts a social post into finished slide images for one platform. `render` asks PostFitting
 * for the frames the platform takes, then builds the canvas and colour theme once. It draws every
 * frame in parallel, using `renderSlide` to map each frame's slide, picture and kind onto the
 * renderer's input. Results go into slots indexed by frame, so frame order holds however the
 * parallel work finishes.
 */
#include "post_renderer.h"

#include "post_fitting.h"

#include "data/post_style.h"
#include "slide_render/parallel_for.h"
#include "slide_render/slide_renderer.h"

#include <vector>

namespace Quillstar::PostRenderer {

namespace {

// A file picture is drawn as a photo, and so is any value the switch does not list, because those
// also fall past it.
SlideRender::ImageRole roleOf(PostImage::Source source)
{
    switch (source) {
    case PostImage::Source::screenshot:
        return SlideRender::ImageRole::screenshot;
    case PostImage::Source::icon:
        return SlideRender::ImageRole::icon;
    case PostImage::Source::file:
        break;
    }
    return SlideRender::ImageRole::photo;
}

} // namespace

SlideRender::RenderSlide renderSlide(const PostFrame& frame, qsizetype index, qsizetype count,
                                     const SocialPlatform& platform, const PostAssets& assets)
{
    const PostSlide& s = frame.slide;
    SlideRender::RenderSlide slide;
    slide.headline = s.headline;
    slide.body = s.body;
    slide.anchor = s.textPosition;
    slide.emphasis = s.emphasis;
    // A picture is attached only when the slide yields a placement and the assets resolve its
    // image; otherwise the slide is drawn as text alone.
    if (const auto placement = s.placement()) {
        if (const auto picture = assets.image(s.image))
            slide.image = SlideRender::RenderImage{*picture, roleOf(s.image->source), *placement, s.focusX, s.focusY, s.zoom};
    }
    switch (frame.kind) {
    case PostFrame::Kind::hook:
        slide.footerText = assets.productName;
        slide.footerImage = assets.icon;
        // The swipe cue appears only when there is a second frame to swipe to and the output is
        // not video frames.
        if (count >= 2 && platform.output != PlatformOutput::videoFrames)
            slide.cue = QString::fromUtf8(swipeCue);
        break;
    case PostFrame::Kind::slide:
    case PostFrame::Kind::summary:
        // The counter is one-based: index 2 with count 5 shows "3/5". Both callers pass the total
        // number of fitted frames, hook included, as count.
        slide.kicker = QStringLiteral("%1/%2").arg(index + 1).arg(count);
        break;
    case PostFrame::Kind::callToAction:
        break;
    }
    return slide;
}

QList<QImage> render(const SocialPost& post, const SocialPlatform& platform, const PostAssets& assets, double scale)
{
    const QList<PostFrame> frames = PostFitting::frames(post, platform.maxItems);
    const SlideRender::RenderCanvas canvas
        = SlideRender::RenderCanvas{platform.pixelWidth, platform.pixelHeight, platform.safe}.scaled(scale);
    const SlideRender::RenderTheme colours = theme(post.style);
    // Each parallel task writes only its own slot, so no lock is needed and the slots stay in
    // frame order.
    std::vector<QImage> drawn(size_t(frames.size()));
    SlideRender::forEachInParallel(frames.size(), [&](qsizetype i) {
        drawn[size_t(i)] = SlideRender::SlideRenderer::render(
            renderSlide(frames[i], i, frames.size(), platform, assets), canvas, colours);
    });
    QList<QImage> images;
    // Frames that failed to draw come back as null images and are dropped, so the list can be
    // shorter than the frame list.
    for (const QImage& image : drawn)
        if (!image.isNull())
            images.append(image);
    return images;
}

} // namespace Quillstar::PostRenderer
