#pragma once

#include "fitted_text.h"
#include "render_canvas.h"
#include "render_image.h"
#include "render_slide.h"
#include "render_theme.h"
#include "slide_layout.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace SlideRender {

// A run of UTF-16 code units.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    bool operator==(const TextRange&) const = default;
};

// Lays out and draws slides. Every length derives from the canvas's shorter
// side, so a slide drawn on a scaled canvas keeps its proportions. Nothing is
// shared between calls: they may run on any thread at once (a
// QGuiApplication must exist, as for any text drawn with Qt).
namespace SlideRenderer {

// Registers the renderer's typefaces from the system's font packages. The
// first measure or drawing does it too, or waits for a call under way;
// calling it at start, on any thread, keeps that work out of the first export.
void loadFonts();

// The canvas inside the margins and the platform's safe area; a null
// rectangle when the two do not overlap.
QRectF contentRect(const RenderCanvas& canvas);

SlideLayout layout(const RenderSlide& slide, const RenderCanvas& canvas);

// Where the emphasis (trimmed, any letter case) first occurs in the text.
std::optional<TextRange> highlightRange(const QString& emphasis, const QString& text);

// The finished, opaque sRGB slide of the canvas's pixel size; a null image
// when no bitmap of that size can be made.
QImage render(const RenderSlide& slide, const RenderCanvas& canvas, const RenderTheme& theme);

// Within the module.
FittedText fitText(const QString& headline, const QString& body, double width, double maxHeight, double unit);
QRectF fittedImageRect(const RenderImage& image, const QRectF& area, double unit);
QRectF aspectFit(const QImage& image, const QRectF& rect);
void drawShade(TextAnchor anchor, QPainter& painter, const QSizeF& size);

} // namespace SlideRenderer

} // namespace SlideRender
