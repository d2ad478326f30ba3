#pragma once

#include "render_color.h"
#include "slide_renderer_weight.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>
#include <utility>

class QPainter;
class QRectF;

namespace SlideRender::SlideRenderer {

// Line heights as multiples of the font size; layout and drawing share them.
inline constexpr double headlineLineHeight = 0.98;
inline constexpr double bodyLineHeight = 1.12;

// Sizes are canvas pixels. Fonts are sized in points on 72-dpi bitmaps, where
// a point is a pixel, because Qt takes pixel sizes only as whole numbers and
// the fit needs fractional ones.
inline constexpr int dotsPerMeterAt72Dpi = 2835;

// The renderer's face at a size in canvas pixels. The faces are loaded by
// file from the system's font packages the first time one is asked for, so a
// text measures and wraps alike on every machine: Inter for the text, Nimbus
// Sans (Helvetica's metrics) when Inter is missing, then colour emoji and CJK
// faces for the characters the first faces lack.
QFont font(double size, Weight weight);

// A text with everything needed to measure and draw it: one face, one colour,
// a fixed line height, left alignment.
struct StyledText {
    QString text; // line breaks already turned into line separators
    QFont font;
    double size = 0;
    QColor color;
    double lineHeight = 0;
    // A part drawn in another colour: UTF-16 start and length, and the colour.
    std::optional<std::pair<qsizetype, qsizetype>> accentRange;
    QColor accentColor;
};

StyledText attributed(const QString& text, double size, Weight weight, const RenderColor& color, double lineSpacing);

// Height of the wrapped text at `width`: whole lines of the fixed height.
double laidOutHeight(const StyledText& text, double width);

// Width of the text set as one line.
double singleLineWidth(const StyledText& text);

// Draws the text wrapped to `rect`'s width, the first line starting 0.04 of
// the size above the rectangle, and leaves out lines that would end more
// than 0.04 of the size below it.
void drawTextBlock(QPainter& painter, const StyledText& text, const QRectF& rect);

QColor toQColor(const RenderColor& color);

} // namespace SlideRender::SlideRenderer
