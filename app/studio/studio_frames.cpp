/*
 * Picks the frame the studio preview shows for a selection, maps a frame back to the selection it
 * opens, and draws one frame. current() gets the platform's frames from PostFitting and looks for
 * the selected part's id among them. When the part is missing, it places the part dimmed or falls
 * back to the first frame. render() builds the slide with PostRenderer and hands it to the slide
 * renderer on the platform's canvas, scaled.
 */
#include "studio_frames.h"

#include "posts/post_fitting.h"
#include "posts/post_renderer.h"

#include "slide_render/slide_renderer.h"

namespace Quillstar::StudioFrames {

std::optional<Current> current(const SocialPost& post, const PostSelection& selection, const SocialPlatform& platform)
{
    // The frames are capped at platform.maxItems, so a part that fitting left out is not among
    // them and is handled by the fallbacks below.
    const QList<PostFrame> frames = PostFitting::frames(post, platform.maxItems);
    std::optional<QUuid> wanted;
    // Captions, check, and a summary on a post that has none leave `wanted` empty, so they fall
    // through to the first frame.
    switch (selection.kind) {
    case PostSelection::Kind::slide:
        wanted = selection.slideID;
        break;
    case PostSelection::Kind::hook:
        wanted = post.hook.id;
        break;
    case PostSelection::Kind::summary:
        if (post.summary)
            wanted = post.summary->id;
        break;
    case PostSelection::Kind::callToAction:
        wanted = post.callToAction.id;
        break;
    case PostSelection::Kind::captions:
    case PostSelection::Kind::check:
        break;
    }
    if (wanted)
        for (qsizetype i = 0; i < frames.size(); ++i)
            if (frames[i].slide.id == *wanted)
                return Current{frames[i], i, true};
    // A part the platform leaves out is still shown, dimmed, where it would stand.
    if (selection.kind == PostSelection::Kind::summary && post.summary)
        return Current{{PostFrame::Kind::summary, *post.summary}, frames.size() - 2, false};
    // A slide the platform drops is shown at index 1 with `used` false.
    if (selection.kind == PostSelection::Kind::slide)
        for (const PostSlide& slide : post.slides)
            if (slide.id == selection.slideID)
                return Current{{PostFrame::Kind::slide, slide}, 1, false};
    // A nullopt comes only when the platform yields no frames at all.
    if (!frames.isEmpty())
        return Current{frames.first(), 0, true};
    return std::nullopt;
}

PostSelection target(const PostFrame& frame)
{
    switch (frame.kind) {
    case PostFrame::Kind::hook:
        return {PostSelection::Kind::hook};
    case PostFrame::Kind::slide:
        return PostSelection::slide(frame.slide.id);
    case PostFrame::Kind::summary:
        return {PostSelection::Kind::summary};
    case PostFrame::Kind::callToAction:
        return {PostSelection::Kind::callToAction};
    }
    // Reached only for a kind outside the enum; it gives a default selection.
    return {};
}

QImage render(const PostFrame& frame, qsizetype index, qsizetype count, const SocialPlatform& platform, const PostAssets& assets,
              PostStyle style, double scale, Cue cue)
{
    SlideRender::RenderSlide slide = PostRenderer::renderSlide(frame, index, count, platform, assets);
    // In byCount mode, a hook with two or more frames always gets the swipe cue, replacing what
    // renderSlide chose. asExported keeps renderSlide's choice.
    if (cue == Cue::byCount && frame.kind == PostFrame::Kind::hook && count >= 2)
        slide.cue = QString::fromUtf8(PostRenderer::swipeCue);
    const SlideRender::RenderCanvas canvas = SlideRender::RenderCanvas{platform.pixelWidth, platform.pixelHeight, platform.safe}.scaled(scale);
    return SlideRender::SlideRenderer::render(slide, canvas, theme(style));
}

} // namespace Quillstar::StudioFrames
