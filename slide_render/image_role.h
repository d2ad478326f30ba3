#pragma once

#include "core/json_codec.h"

#include <utility>

namespace SlideRender {

// What kind of picture a slide shows, which decides how it is fitted and framed.
enum class ImageRole { photo, screenshot, icon };

} // namespace SlideRender

template <>
struct QSCore::Json::EnumText<SlideRender::ImageRole> {
    static constexpr std::pair<SlideRender::ImageRole, const char*> items[] = {
        {SlideRender::ImageRole::photo, "photo"},
        {SlideRender::ImageRole::screenshot, "screenshot"},
        {SlideRender::ImageRole::icon, "icon"},
    };
};
