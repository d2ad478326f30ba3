#pragma once

#include <QList>
#include <QRectF>
#include <optional>

namespace SlideRender {

// The rectangles of one laid-out slide, in canvas pixels from the top-left.
struct SlideLayout {
    QRectF content; // inside the margins and the safe area
    std::optional<QRectF> kicker;
    QRectF headline; // empty for a picture-only slide
    std::optional<QRectF> body;
    std::optional<QRectF> image; // unset for a background picture, which covers the canvas
    std::optional<QRectF> footer;
    double headlineSize = 0;
    double bodySize = 0;
    bool textFits = true; // false when even the smallest headline does not fit

    // The rectangles that are present, in the order kicker, headline, body,
    // footer, image.
    QList<QRectF> placedRects() const;

    // Exact comparison: QRectF's own operator allows a small tolerance.
    bool operator==(const SlideLayout& other) const;
};

} // namespace SlideRender
