#pragma once

namespace SlideRender {

// The parts of a canvas that a platform's own controls cover: fractions of
// the height (top, bottom) or of the width (left, right). Used as given,
// without range checks.
struct EdgeFractions {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    static constexpr EdgeFractions zero() { return {}; }

    bool operator==(const EdgeFractions&) const = default;
    static constexpr const char* jsonName = "EdgeFractions";
    static void fields(auto& f, auto& r)
    {
        f("top", r.top);
        f("left", r.left);
        f("bottom", r.bottom);
        f("right", r.right);
    }
};

} // namespace SlideRender
