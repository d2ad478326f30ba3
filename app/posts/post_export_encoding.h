#pragma once

#include "social_platform.h"

#include "slide_render/render_output.h"

#include <QImage>
#include <optional>

namespace Quillstar::PostExport {

// The bytes and extension of one output image: JPEG for Instagram, down its
// own quality ladder until it fits; elsewhere PNG when it fits the byte
// limit, else the first JPEG that does. Nothing when none fits.
std::optional<SlideRender::RenderOutput::EncodedImage> encode(const QImage& image, const SocialPlatform& platform);

} // namespace Quillstar::PostExport
