#include "webp_decoder.h"

#include "exif_orientation.h"
#include "picture_scaler.h"
#include "render_output.h"

#include <QColorSpace>
#include <QTransform>

#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

namespace SlideRender::WebpDecoder {

namespace {

struct DemuxDelete {
    void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};

// The picture's chunk of this kind ("EXIF", "ICCP"), empty when it has none.
QByteArray chunk(WebPDemuxer* demuxer, const char* name)
{
    WebPChunkIterator iterator;
    if (!WebPDemuxGetChunk(demuxer, name, 1, &iterator))
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(iterator.chunk.bytes), qsizetype(iterator.chunk.size));
    WebPDemuxReleaseChunkIterator(&iterator);
    return bytes;
}

// What libwebp holds beside the result while it decodes: a lossless
// picture whole, four bytes a pixel, with its transforms' smaller pictures
// beside it; a lossy one a few rows of macroblocks at a time, but its alpha
// plane whole beside the lossless picture that plane is coded as. Both came
// to about five bytes a pixel on a photograph of 4032 × 3024.
qint64 decodingBytes(const WebPBitstreamFeatures& features)
{
    const qint64 area = qint64(features.width) * features.height;
    constexpr qint64 perColumn = 256;
    constexpr qint64 fixed = 1 << 20;
    const qint64 rows = qint64(features.width) * perColumn + fixed;
    if (features.format == 2) // lossless
        return area * 5 + rows;
    return rows + (features.has_alpha ? area * 5 : 0);
}

QImage turned(QImage image, QImageIOHandler::Transformations transformation)
{
    if (transformation == QImageIOHandler::TransformationNone)
        return image;
    image = std::move(image).mirrored(transformation & QImageIOHandler::TransformationMirror,
                                      transformation & QImageIOHandler::TransformationFlip);
    if (transformation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace

bool recognizes(const QByteArray& data)
{
    return data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP";
}

QImage decode(const QByteArray& data, int maxPixels)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const size_t length = size_t(data.size());
    // The demuxer checks the file's chunks add up to its length, so a file
    // cut short is refused before any pixel is decoded.
    const WebPData webpData{bytes, length};
    const std::unique_ptr<WebPDemuxer, DemuxDelete> demuxer(WebPDemux(&webpData));
    WebPBitstreamFeatures features;
    if (!demuxer || WebPGetFeatures(bytes, length, &features) != VP8_STATUS_OK || features.has_animation
        || !PictureScaler::fitsFullResolution(features.width, features.height))
        return {};
    const QImageIOHandler::Transformations transformation = ExifOrientation::ofExif(chunk(demuxer.get(), "EXIF"));

    const QSize size(features.width, features.height);
    const qint64 held = decodingBytes(features) + data.size();
    QSize resultSize = PictureScaler::resultSize(size, maxPixels, held);
    // Turning makes a copy of the result.
    if (resultSize.isValid() && transformation != QImageIOHandler::TransformationNone)
        resultSize = PictureScaler::resultSize(size, maxPixels, held + qint64(resultSize.width()) * resultSize.height() * 4);
    if (!resultSize.isValid())
        return {};

    const bool alpha = features.has_alpha;
    QImage image(resultSize, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return {};
    if (resultSize != size) {
        config.options.use_scaling = 1;
        config.options.scaled_width = resultSize.width();
        config.options.scaled_height = resultSize.height();
    }
    // Straight into the result, in its byte order; libwebp premultiplies
    // before it scales.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    config.output.colorspace = alpha ? MODE_bgrA : MODE_BGRA;
#else
    config.output.colorspace = alpha ? MODE_Argb : MODE_ARGB;
#endif
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = int(image.bytesPerLine());
    config.output.u.RGBA.size = size_t(image.sizeInBytes());
    const VP8StatusCode status = WebPDecode(bytes, length, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return {};
    if (!alpha) {
        // A lossless file may hold alpha values while saying it has none.
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] |= 0xFF000000u;
        }
    }

    image = turned(std::move(image), transformation);
    const QByteArray icc = chunk(demuxer.get(), "ICCP");
    if (!image.isNull() && !icc.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(icc);
        if (space.isValid())
            image.setColorSpace(space);
    }
    return image;
}

} // namespace SlideRender::WebpDecoder
