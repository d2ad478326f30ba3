#include "heif_decoder.h"

#include "picture_scaler.h"
#include "render_output.h"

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

// What libheif holds at the peak of a decode, a pixel: the coded planes,
// taken without chroma subsampling since the handle does not tell it, at one
// or two bytes a sample, beside the interleaved result.
qint64 decodingBytes(heif_image_handle* handle, qint64 area, bool alpha)
{
    const qint64 sampleBytes = std::max(heif_image_handle_get_luma_bits_per_pixel(handle),
                                        heif_image_handle_get_chroma_bits_per_pixel(handle))
            > 8
        ? 2
        : 1;
    const qint64 planes = alpha ? 4 : 3;
    const qint64 interleaved = alpha ? 4 : 3;
    return area * (planes * sampleBytes + interleaved);
}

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

QImage decode(const QByteArray& data, int maxPixels)
{
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return {};
    heif_context_set_maximum_image_size_limit(context.get(), RenderOutput::fullResolution);
    if (heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()), nullptr).code
        != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    const qint64 width = heif_image_handle_get_width(handle.get());
    const qint64 height = heif_image_handle_get_height(handle.get());
    if (width > RenderOutput::fullResolution || height > RenderOutput::fullResolution
        || !PictureScaler::fitsFullResolution(width, height))
        return {};
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    const qint64 held = decodingBytes(handle.get(), width * height, alpha);
    if (!PictureScaler::resultSize(QSize(int(width), int(height)), maxPixels, held).isValid())
        return {};

    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr)
            .code
        != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, ImageRelease> image(rawImage);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const QSize decoded(heif_image_get_width(image.get(), heif_channel_interleaved),
                        heif_image_get_height(image.get(), heif_channel_interleaved));
    // Sized again from what came out: a turned picture comes out turned.
    const QSize resultSize = PictureScaler::resultSize(decoded, maxPixels, held);
    if (!plane || !resultSize.isValid() || qint64(decoded.width()) * decoded.height() != width * height)
        return {};
    // Read where the decoder left it, a row at a time, never copied whole.
    const QImage pixels(plane, decoded.width(), decoded.height(), stride,
                        alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    PictureScaler scaler(decoded, resultSize, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    scaler.addRows(pixels);
    QImage result = scaler.result();
    const QColorSpace space = colorSpaceOf(handle.get());
    if (!result.isNull() && space.isValid())
        result.setColorSpace(space);
    return result;
}

} // namespace SlideRender::HeifDecoder
