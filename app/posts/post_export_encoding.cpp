/*
 * Chooses the bytes for one output image. Instagram tries a fixed JPEG quality ladder and takes
 * the first result within the platform's byte limit. Other platforms pass straight to
 * Output::image with that limit.
 */
#include "post_export_encoding.h"

#include <array>

namespace Quillstar::PostExport {

namespace {

namespace Output = SlideRender::RenderOutput;

// Instagram's own ladder: its posting tools take JPEG only.
constexpr std::array<double, 5> instagramQualities = {0.94, 0.85, 0.7, 0.5, 0.3};

} // namespace

std::optional<Output::EncodedImage> encode(const QImage& image, const SocialPlatform& platform)
{
    if (platform.id != QLatin1String("instagram"))
        return Output::image(image, platform.maxImageBytes);
    for (const double quality : instagramQualities) {
        const auto bytes = Output::jpeg(image, quality);
        // A failed JPEG or one over the limit moves down to the next quality. With no limit set,
        // the first JPEG that succeeds is used.
        if (bytes && (!platform.maxImageBytes || bytes->size() <= *platform.maxImageBytes))
            return Output::EncodedImage{*bytes, QString::fromLatin1(Output::jpegExtension)};
    }
    return std::nullopt;
}

} // namespace Quillstar::PostExport
