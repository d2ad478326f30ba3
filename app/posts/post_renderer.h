#pragma once

#include "data/post_frame.h"
#include "data/social_post.h"
#include "post_assets.h"
#include "social_platform.h"

#include "slide_render/render_slide.h"

#include <QImage>
#include <QList>

namespace Quillstar {

// Turns a post into the finished slide images of one platform.
namespace PostRenderer {

inline constexpr const char* swipeCue = "Swipe →";

// One image per frame the platform receives, in frame order, drawn on the
// platform's canvas scaled by `scale` (1 for export); a frame that cannot be
// drawn is left out. The frames are drawn in parallel on every core.
QList<QImage> render(const SocialPost& post, const SocialPlatform& platform, const PostAssets& assets, double scale);

// The slide to draw for the frame at `index` of the platform's `count`
// frames: its picture, the n/N counter on body slides, the product's name
// and icon and the swipe cue on the hook.
SlideRender::RenderSlide renderSlide(const PostFrame& frame, qsizetype index, qsizetype count,
                                     const SocialPlatform& platform, const PostAssets& assets);

} // namespace PostRenderer

} // namespace Quillstar
