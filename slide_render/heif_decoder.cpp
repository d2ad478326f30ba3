#include "heif_decoder.h"

#include "heif_properties.h"
#include "picture_scaler.h"
#include "render_output.h"

#include <QColorSpace>

#include <libheif/heif.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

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
struct OptionsFree {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// What decoding a picture to planes holds at its peak, as measured with
// libheif 1.15 and libde265 on phones' photos (one image, and grids of
// 512-pixel tiles, which come to less): twice the coded planes at their
// chroma format and depth, the decoder's working state (1.15 bytes a pixel
// at 8 bits, 2.3 at 10), and the coded data, the file's bytes and about
// five copies of them on their way into the decoder. A 48 MP photo at 8-bit
// 4:2:0 measured 4.15 bytes a pixel, one at 8-bit grey 2.1, 4:4:4 6.1, and
// 24 MP at 10 bits 8.3. An alpha plane is a picture of its own; libheif
// turning the picture itself holds its planes once more.
qint64 decodingBytes(heif_image_handle* handle, const QByteArray& data, int chromaFormat, qint64 area, bool alpha,
                     bool libheifTurns)
{
    const bool deep = std::max(heif_image_handle_get_luma_bits_per_pixel(handle),
                               heif_image_handle_get_chroma_bits_per_pixel(handle))
        > 8;
    const qint64 sampleBytes = deep ? 2 : 1;
    // In quarters of a byte, a pixel: grey, 4:2:0, 4:2:2, 4:4:4.
    constexpr std::array<qint64, 4> quarters = {4, 6, 8, 12};
    const qint64 planes = quarters[size_t(chromaFormat)] * sampleBytes;
    const qint64 decoderState = deep ? 10 : 5;
    const qint64 alphaPlanes = alpha ? 3 * 4 * sampleBytes + decoderState : 0;
    const qint64 pixelQuarters = planes * (libheifTurns ? 3 : 2) + decoderState + alphaPlanes;
    constexpr qint64 dataCopies = 6;
    return area * pixelQuarters / 4 + qint64(data.size()) * dataCopies;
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

// One plane of the decoded picture: samples of one byte, or of two for more
// than 8 bits, each read within its depth so that it always indexes its
// table.
struct Plane {
    const uint8_t* data = nullptr;
    int stride = 0;
    int mask = 0;
    std::vector<int> levels; // each sample's 8-bit level

    bool open(const heif_image* image, heif_channel channel, QSize size)
    {
        data = heif_image_get_plane_readonly(image, channel, &stride);
        const int bits = heif_image_get_bits_per_pixel_range(image, channel);
        if (!data || bits < 1 || bits > 16 || heif_image_get_width(image, channel) < size.width()
            || heif_image_get_height(image, channel) < size.height())
            return false;
        mask = (1 << bits) - 1;
        m_wide = bits > 8;
        levels.resize(size_t(mask) + 1);
        for (int v = 0; v <= mask; ++v)
            levels[size_t(v)] = int(std::lround(v * 255.0 / mask));
        return true;
    }
    int level(int x, int y) const
    {
        const uint8_t* row = data + qsizetype(y) * stride;
        return levels[size_t((m_wide ? reinterpret_cast<const uint16_t*>(row)[x] : row[x]) & mask)];
    }

private:
    bool m_wide = false;
};

// Interleaves rows of the planes of R, G and B, and alpha when there is one,
// into rows of ARGB32.
class RowConverter {
public:
    bool open(const heif_image* image, QSize size)
    {
        m_width = size.width();
        if (heif_image_get_colorspace(image) != heif_colorspace_RGB || heif_image_get_chroma_format(image) != heif_chroma_444)
            return false;
        m_hasAlpha = heif_image_has_channel(image, heif_channel_Alpha);
        return m_red.open(image, heif_channel_R, size) && m_green.open(image, heif_channel_G, size)
            && m_blue.open(image, heif_channel_B, size) && (!m_hasAlpha || m_alpha.open(image, heif_channel_Alpha, size));
    }

    bool hasAlpha() const { return m_hasAlpha; }

    void convert(int y, QRgb* out) const
    {
        for (int x = 0; x < m_width; ++x)
            out[x] = qRgba(m_red.level(x, y), m_green.level(x, y), m_blue.level(x, y), m_hasAlpha ? m_alpha.level(x, y) : 255);
    }

private:
    int m_width = 0;
    bool m_hasAlpha = false;
    Plane m_red, m_green, m_blue, m_alpha;
};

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
    // Turned and mirrored by the scaler as it places the rows, where the file
    // allows: libheif would hold the picture once more to turn it.
    heif_item_id item = 0;
    if (heif_context_get_primary_image_ID(context.get(), &item).code != heif_error_Ok)
        return {};
    const std::optional<QImageIOHandler::Transformations> transformation = HeifProperties::transformation(data, item);
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    const int chromaFormat = HeifProperties::chromaFormat(data);
    const qint64 held = decodingBytes(handle.get(), data, chromaFormat, width * height, alpha, !transformation);
    if (!PictureScaler::resultSize(QSize(int(width), int(height)), maxPixels, held).isValid())
        return {};

    // Left to choose, libheif 1.15 gives planes of R, G and B: asked for
    // interleaved RGB it would hold the picture once more, at 3 or 6 bytes a
    // pixel, and asked for the coded Y'CbCr planes it holds more still
    // (measured). Each row is interleaved as the scaler takes it instead.
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    if (!options)
        return {};
    options->strict_decoding = 1;
    options->ignore_transformations = transformation ? 1 : 0;
    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_undefined, heif_chroma_undefined, options.get()).code
        != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, ImageRelease> image(rawImage);
    const QSize decoded(heif_image_get_primary_width(image.get()), heif_image_get_primary_height(image.get()));
    const QImageIOHandler::Transformations turn = transformation.value_or(QImageIOHandler::TransformationNone);
    const QSize shown = turn & QImageIOHandler::TransformationRotate90 ? decoded.transposed() : decoded;
    // Sized again from what came out: libheif's own turning may have turned it.
    const QSize resultSize = PictureScaler::resultSize(decoded, maxPixels, held);
    if (!resultSize.isValid() || qint64(shown.width()) * shown.height() != width * height
        || (transformation && shown != QSize(int(width), int(height))))
        return {};
    RowConverter rows;
    if (!rows.open(image.get(), decoded))
        return {};
    const QImage::Format rowFormat = !rows.hasAlpha() ? QImage::Format_RGB32
        : heif_image_handle_is_premultiplied_alpha(handle.get()) ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_ARGB32;
    PictureScaler scaler(decoded, resultSize, rowFormat, turn);
    if (!scaler.isValid())
        return {};
    std::vector<QRgb> row(size_t(decoded.width()));
    for (int y = 0; y < decoded.height(); ++y) {
        rows.convert(y, row.data());
        scaler.addRow(row.data());
    }
    QImage result = scaler.result();
    const QColorSpace space = colorSpaceOf(handle.get());
    if (!result.isNull() && space.isValid())
        result.setColorSpace(space);
    return result;
}

} // namespace SlideRender::HeifDecoder
