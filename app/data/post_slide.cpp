/*
 * Decides where a slide's picture goes from its layout choice and the picture's source.
 */
#include "post_slide.h"

namespace Quillstar {

std::optional<SlideRender::ImagePlacement> PostSlide::placement() const
{
    using SlideRender::ImagePlacement;
    if (!image)
        return std::nullopt;
    switch (layout) {
    case PostLayout::auto_:
        // With auto_, a picture file the owner chose fills the slide as background; a screenshot
        // or the icon sits inset.
        return image->source == PostImage::Source::file ? ImagePlacement::background : ImagePlacement::inset;
    case PostLayout::background:
        return ImagePlacement::background;
    case PostLayout::inset:
        return ImagePlacement::inset;
    case PostLayout::textOnly:
        // textOnly hides the picture even when the slide has one.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Quillstar
