#pragma once

#include "core/json_codec.h"

#include <array>
#include <utility>

namespace SlideRender {

// Where a slide's picture goes: behind the whole slide, or in an area of its own.
enum class ImagePlacement { background, inset };

inline constexpr std::array<ImagePlacement, 2> allImagePlacements = {ImagePlacement::background, ImagePlacement::inset};

} // namespace SlideRender

template <>
struct QSCore::Json::EnumText<SlideRender::ImagePlacement> {
    static constexpr std::pair<SlideRender::ImagePlacement, const char*> items[] = {
        {SlideRender::ImagePlacement::background, "background"},
        {SlideRender::ImagePlacement::inset, "inset"},
    };
};
