/*
 * Declares where a slide's text block can sit, and gives each place the word the JSON codec reads
 * and writes for it.
 */
#pragma once

#include "core/json_codec.h"

#include <array>
#include <utility>

namespace SlideRender {

// Where a slide's text block sits.
enum class TextAnchor { top, center, bottom };

// All three anchors, in the order they are declared.
inline constexpr std::array<TextAnchor, 3> allTextAnchors = {TextAnchor::top, TextAnchor::center, TextAnchor::bottom};

} // namespace SlideRender

template <>
struct QSCore::Json::EnumText<SlideRender::TextAnchor> {
    static constexpr std::pair<SlideRender::TextAnchor, const char*> items[] = {
        {SlideRender::TextAnchor::top, "top"},
        {SlideRender::TextAnchor::center, "center"},
        {SlideRender::TextAnchor::bottom, "bottom"},
    };
};
