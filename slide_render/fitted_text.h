#pragma once

namespace SlideRender::SlideRenderer {

// The outcome of fitting a headline and body into an area.
struct FittedText {
    double headlineSize = 0;
    double bodySize = 0;
    double headlineHeight = 0;
    double bodyHeight = 0; // 0 when the body is blank
    bool fits = false;

    bool operator==(const FittedText&) const = default;
};

} // namespace SlideRender::SlideRenderer
