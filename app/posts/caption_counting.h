#pragma once

#include "core/json_codec.h"

#include <utility>

namespace Quillstar {

// How a platform counts a caption's length.
enum class CaptionCounting {
    characters, // user-perceived characters
    xWeighted,  // X's weighted count (PostCaption::xWeightedLength)
};

} // namespace Quillstar

template <>
struct QSCore::Json::EnumText<Quillstar::CaptionCounting> {
    static constexpr std::pair<Quillstar::CaptionCounting, const char*> items[] = {
        {Quillstar::CaptionCounting::characters, "characters"},
        {Quillstar::CaptionCounting::xWeighted, "xWeighted"},
    };
};
