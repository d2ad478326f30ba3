#pragma once

#include "core/json_codec.h"

#include <utility>

namespace Quillstar {

// What the export writes for a platform.
enum class PlatformOutput {
    images,      // one image file per frame
    pdf,         // one PDF document, a page per frame
    videoFrames, // one image per frame, as stills for a short vertical video
};

} // namespace Quillstar

template <>
struct QSCore::Json::EnumText<Quillstar::PlatformOutput> {
    static constexpr std::pair<Quillstar::PlatformOutput, const char*> items[] = {
        {Quillstar::PlatformOutput::images, "images"},
        {Quillstar::PlatformOutput::pdf, "pdf"},
        {Quillstar::PlatformOutput::videoFrames, "videoFrames"},
    };
};
