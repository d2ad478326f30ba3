#pragma once

#include "edge_fractions.h"

#include <QRectF>

namespace SlideRender {

// The surface a slide is drawn on, with the edges a platform covers.
struct RenderCanvas {
    int width = 0;
    int height = 0;
    EdgeFractions safe;

    // The same canvas at another size; each side rounds half away from zero
    // and is at least one pixel. The safe fractions stay as they are.
    RenderCanvas scaled(double factor) const;
    // The part of the canvas the platform leaves uncovered, in canvas pixels.
    QRectF safeRect() const;

    bool operator==(const RenderCanvas&) const = default;
};

} // namespace SlideRender
