#pragma once

#include "post_slide.h"

#include <QUuid>

namespace Quillstar {

// One frame of a post as a platform receives it; never stored.
struct PostFrame {
    enum class Kind { hook, slide, summary, callToAction };

    Kind kind = Kind::slide;
    PostSlide slide;

    // A frame is known by its slide, so frames of different kinds showing
    // the same slide share an id while not being equal.
    QUuid id() const { return slide.id; }

    bool operator==(const PostFrame&) const = default;
};

} // namespace Quillstar
