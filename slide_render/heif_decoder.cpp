#include "heif_decoder.h"

#include <QColorSpace>

#include <libheif/heif.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace SlideRender::HeifDecoder {

namespace {

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

// ITU-T H.273 code points of the colour descriptions phones write.
constexpr int primariesBt709 = 1;
constexpr int primariesDisplayP3 = 12;

QColorSpace colorSpaceOf(heif_image_handle* handle)
{
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC: {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), Qt::Uninitialized);
        if (icc.isEmpty() || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return QColorSpace::fromIccProfile(icc);
    }
    case heif_color_profile_type_nclx: {
        heif_color_profile_nclx* nclx = nullptr;
        if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
            return {};
        const int primaries = int(nclx->color_primaries);
        heif_nclx_color_profile_free(nclx);
        if (primaries == primariesDisplayP3)
            return QColorSpace(QColorSpace::DisplayP3);
        if (primaries == primariesBt709)
            return QColorSpace(QColorSpace::SRgb);
        return {};
    }
    case heif_color_profile_type_not_present:
        break;
    }
    return {};
}

} // namespace

bool recognizes(const QByteArray& data)
{
    return heif_check_filetype(reinterpret_cast<const uint8_t*>(data.constData()), int(std::min<qsizetype>(data.size(), INT_MAX)))
        == heif_filetype_yes_supported;
}

QImage decode(const QByteArray& data, int maxSide, qint64 maxArea)
{
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return {};
    heif_context_set_maximum_image_size_limit(context.get(), maxSide);
    if (heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()), nullptr).code
        != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    const qint64 width = heif_image_handle_get_width(handle.get());
    const qint64 height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide || width * height > maxArea)
        return {};

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code
        != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, ImageRelease> image(rawImage);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || decodedWidth <= 0 || decodedHeight <= 0)
        return {};
    // Copied out of the decoder's buffer before it is released.
    QImage result = QImage(plane, decodedWidth, decodedHeight, stride,
                           alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
                        .copy();
    const QColorSpace space = colorSpaceOf(handle.get());
    if (space.isValid())
        result.setColorSpace(space);
    return result;
}

} // namespace SlideRender::HeifDecoder
