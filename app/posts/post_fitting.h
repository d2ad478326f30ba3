#pragma once

#include "data/post_frame.h"
#include "data/post_slide.h"
#include "data/social_post.h"
#include "social_platform.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// Which frames of a post a platform receives. Every renderer, preview, check
// and export goes through `frames`, so all of them show the same frames.
namespace PostFitting {

// The hook, every slide in order, the call to action; never the summary.
QList<PostFrame> allFrames(const SocialPost& post);

// The frames for a platform that takes at most `limit`: everything when it
// fits; otherwise the hook, the strongest slides, the summary standing in
// for the rest (when it has a headline and the limit leaves room), and the
// call to action.
QList<PostFrame> frames(const SocialPost& post, qsizetype limit);

// The `count` strongest slides (lowest rank; unranked last; ties by
// position), in the order they have in `slides`.
QList<PostSlide> strongest(const QList<PostSlide>& slides, qsizetype count);

// What the preview and the export tell the user when the platform's frame
// range changes the post; nothing when it does not.
std::optional<QString> fitNote(const SocialPost& post, const SocialPlatform& platform);

} // namespace PostFitting

} // namespace Quillstar
