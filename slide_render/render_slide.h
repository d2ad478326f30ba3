#pragma once

#include "render_image.h"
#include "text_anchor.h"

#include <QImage>
#include <QString>
#include <optional>

namespace SlideRender {

// One slide to lay out and draw.
struct RenderSlide {
    QString headline;
    QString body;
    std::optional<RenderImage> image;
    TextAnchor anchor = TextAnchor::center;
    std::optional<QString> kicker;      // the small label above the text block
    std::optional<QString> footerText;  // the line in the footer band
    std::optional<QImage> footerImage;  // the small rounded picture in the footer
    std::optional<QString> emphasis;    // part of the headline drawn in the accent colour
    std::optional<QString> cue;         // the short prompt at the footer's end
    bool imageOnly = false;             // the picture alone: no text, footer or shade
};

} // namespace SlideRender
