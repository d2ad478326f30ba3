#pragma once

#include "core/json_codec.h"

#include <array>
#include <utility>

namespace Quillstar {

// How a slide shows its picture. `auto_` lets the picture's source decide.
enum class PostLayout { auto_, background, inset, textOnly };

inline constexpr std::array<PostLayout, 4> allPostLayouts = {
    PostLayout::auto_, PostLayout::background, PostLayout::inset, PostLayout::textOnly,
};

} // namespace Quillstar

template <>
struct QSCore::Json::EnumText<Quillstar::PostLayout> {
    static constexpr std::pair<Quillstar::PostLayout, const char*> items[] = {
        {Quillstar::PostLayout::auto_, "auto"},
        {Quillstar::PostLayout::background, "background"},
        {Quillstar::PostLayout::inset, "inset"},
        {Quillstar::PostLayout::textOnly, "textOnly"},
    };
};
