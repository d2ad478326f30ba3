/*
 * Names the four aspect ratios a platform's frames can have and lists them all, with the JSON
 * codec's text for each, so a stored shape reads as "9:16", "4:5", "1:1" or "2:3".
 */
#pragma once

#include "core/json_codec.h"

#include <array>
#include <utility>

namespace Quillstar {

// The aspect ratio of every frame of a platform.
enum class SlideShape { portrait916, portrait45, square, pin23 };

inline constexpr std::array<SlideShape, 4> allSlideShapes = {
    SlideShape::portrait916, SlideShape::portrait45, SlideShape::square, SlideShape::pin23,
};

} // namespace Quillstar

template <>
struct QSCore::Json::EnumText<Quillstar::SlideShape> {
    static constexpr std::pair<Quillstar::SlideShape, const char*> items[] = {
        {Quillstar::SlideShape::portrait916, "9:16"},
        {Quillstar::SlideShape::portrait45, "4:5"},
        {Quillstar::SlideShape::square, "1:1"},
        {Quillstar::SlideShape::pin23, "2:3"},
    };
};
