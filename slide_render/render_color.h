#pragma once

#include <QStringView>
#include <optional>

namespace SlideRender {

// A colour in sRGB, each component meant to lie in 0…1 (kept as given).
struct RenderColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    static constexpr RenderColor white() { return {1, 1, 1, 1}; }
    static constexpr RenderColor black() { return {0, 0, 0, 1}; }

    // "#RRGGBB" or "RRGGBB", spaces and tabs around it allowed; opaque.
    // Nothing for any other text (three or eight digits, a line break).
    static std::optional<RenderColor> fromHex(QStringView text);

    bool operator==(const RenderColor&) const = default;
    static constexpr const char* jsonName = "RenderColor";
    static void fields(auto& f, auto& r)
    {
        f("red", r.red);
        f("green", r.green);
        f("blue", r.blue);
        f("alpha", r.alpha);
    }
};

} // namespace SlideRender
