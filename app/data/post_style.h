#pragma once

#include "core/json_codec.h"
#include "slide_render/render_theme.h"

#include <array>
#include <utility>

namespace Quillstar {

// The colour style of all slides of a post; its id is its text.
enum class PostStyle {
    ink,    // calm and credible, dark navy
    paper,  // editorial and thoughtful, warm off-white
    signal, // loud and energetic, orange
    forest, // calm and natural, deep green
};

inline constexpr std::array<PostStyle, 4> allPostStyles = {PostStyle::ink, PostStyle::paper, PostStyle::signal, PostStyle::forest};

// The slide colours of a style. No style has a gradient.
SlideRender::RenderTheme theme(PostStyle style);

} // namespace Quillstar

template <>
struct QSCore::Json::EnumText<Quillstar::PostStyle> {
    static constexpr std::pair<Quillstar::PostStyle, const char*> items[] = {
        {Quillstar::PostStyle::ink, "ink"},
        {Quillstar::PostStyle::paper, "paper"},
        {Quillstar::PostStyle::signal, "signal"},
        {Quillstar::PostStyle::forest, "forest"},
    };
};
