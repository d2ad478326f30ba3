#pragma once

namespace SlideRender::SlideRenderer {

// The renderer's three font weights.
enum class Weight {
    regular, // the body
    bold,    // kicker, footer text and cue
    heavy,   // the headline
};

} // namespace SlideRender::SlideRenderer
