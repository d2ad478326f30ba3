#pragma once

#include "data/post_frame.h"
#include "data/social_post.h"
#include "posts/post_assets.h"
#include "posts/post_selection.h"
#include "posts/social_platform.h"

#include <QImage>
#include <optional>

namespace Quillstar {

// The frames the studio draws: which frame the preview shows for a
// selection, and one frame drawn by the slide rasteriser that exports it.
namespace StudioFrames {

inline constexpr double previewScale = 0.5;
inline constexpr double thumbnailScale = 0.11;
inline constexpr double cardScale = 0.22;
inline constexpr double cardThumbnailScale = 0.08;

// The frame shown for a selection: its place among the platform's frames,
// and whether the platform receives it at all.
struct Current {
    PostFrame frame;
    qsizetype index = 0;
    bool used = true;
};

std::optional<Current> current(const SocialPost& post, const PostSelection& selection, const SocialPlatform& platform);

// What selecting a frame opens.
PostSelection target(const PostFrame& frame);

// Where a cue to swipe goes: the preview shows it on every platform with
// two frames or more; idea cards, like the export, leave it off video frames.
enum class Cue { byCount, asExported };

// The frame at `index` of `count`, drawn on the platform's canvas at
// `scale`; a null image when it cannot be drawn.
QImage render(const PostFrame& frame, qsizetype index, qsizetype count, const SocialPlatform& platform,
              const PostAssets& assets, PostStyle style, double scale, Cue cue);

} // namespace StudioFrames

} // namespace Quillstar
