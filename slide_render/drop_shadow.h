#pragma once

#include <QPointF>

class QPainter;
class QPainterPath;

namespace SlideRender {

// Paints the soft shadow that `path` would cast: the path filled black at
// `alpha`, moved by `offset` and blurred by `blur` (the spread of the shadow's
// edge, about two standard deviations of a Gaussian). The blur is our own
// box-filtered alpha mask, so it looks the same on every machine.
void drawDropShadow(QPainter& painter, const QPainterPath& path, QPointF offset, double blur, double alpha);

} // namespace SlideRender
