#pragma once

#include "image_placement.h"
#include "image_role.h"

#include <QImage>

namespace SlideRender {

// The decoded picture of one slide and how to show it. Focus and zoom act
// only where the picture is cropped to fill its area.
struct RenderImage {
    QImage image; // shared, never modified
    ImageRole role = ImageRole::photo;
    ImagePlacement placement = ImagePlacement::background;
    double focusX = 0.5; // 0 keeps the left edge, 1 the right; clamped when drawing
    double focusY = 0.5; // 0 keeps the top edge, 1 the bottom
    double zoom = 1;     // below 1 counts as 1
};

} // namespace SlideRender
