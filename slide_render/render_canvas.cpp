#include "render_canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace SlideRender {

namespace {

int scaledSide(int side, double factor)
{
    const double product = std::round(double(side) * factor);
    // Callers pass small positive factors; anything else is kept in range
    // rather than overflowing.
    if (!(product >= 1))
        return 1;
    if (product >= double(INT_MAX))
        return INT_MAX;
    return int(product);
}

} // namespace

RenderCanvas RenderCanvas::scaled(double factor) const
{
    return {scaledSide(width, factor), scaledSide(height, factor), safe};
}

QRectF RenderCanvas::safeRect() const
{
    const double w = width;
    const double h = height;
    return {safe.left * w, safe.top * h, (1 - safe.left - safe.right) * w, (1 - safe.top - safe.bottom) * h};
}

} // namespace SlideRender
