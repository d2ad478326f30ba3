#pragma once

#include "render_color.h"

#include <optional>

namespace SlideRender {

// The colours of one slide style.
struct RenderTheme {
    RenderColor background;    // the canvas fill
    RenderColor text;          // the headline
    RenderColor secondaryText; // the body and the footer text
    RenderColor accent;        // kicker, its bar, the emphasis and the cue
    // When set, the canvas is a diagonal gradient from `background` to this.
    std::optional<RenderColor> backgroundEnd;

    bool operator==(const RenderTheme&) const = default;
};

} // namespace SlideRender
