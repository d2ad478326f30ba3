// Bounded picture loading of RenderOutput.
#include "render_output.h"

#include "heif_decoder.h"
#include "jpeg_decoder.h"
#include "picture_completeness.h"
#include "picture_scaler.h"
#include "png_decoder.h"
#include "tiff_decoder.h"
#include "webp_decoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace SlideRender::RenderOutput {

namespace {

bool startsWith(const QByteArray& data, std::initializer_list<unsigned char> prefix)
{
    if (data.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char byte : prefix)
        if (static_cast<unsigned char>(data[i++]) != byte)
            return false;
    return true;
}

// The formats Qt decodes whole into an image of exactly the size their
// header gives, so that the header tells the cost before anything is
// decoded. An icon file is not among them: its header does not give the
// size of a PNG inside it.
bool isDecodedAsDeclared(const QByteArray& format)
{
    static const QByteArrayList formats = {"bmp", "gif", "pbm", "pgm", "ppm", "xbm", "xpm"};
    return formats.contains(format);
}

// Drawn straight at the size asked for.
bool isDrawing(const QByteArray& format)
{
    return format == "svg" || format == "svgz";
}

// What Qt holds to decode a picture of this size whole, beside the file: its
// image, at no less than four bytes a pixel as Qt's own allocation limit
// counts it, and for GIF the copy of the screen it keeps to restore between
// frames.
qint64 wholeBytes(QSize size, QImage::Format format, const QByteArray& name, qint64 fileBytes)
{
    const int depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    const qint64 bytes = qint64(size.width()) * size.height() * std::max(4, depth / 8);
    return (name == "gif" ? bytes * 2 : bytes) + fileBytes;
}

// Qt's GIF reader gives the size of the first frame, yet fills an image of
// the logical screen that the header declares.
QSize gifScreen(const QByteArray& data)
{
    if (data.size() < 10)
        return {};
    const auto little = [&](int at) { return int(uchar(data[at])) | int(uchar(data[at + 1])) << 8; };
    return QSize(little(6), little(8));
}

// A picture of another format, through Qt's readers.
QImage decodeOther(const QByteArray& data, int maxPixels)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QSize size = format == "gif" ? reader.size().expandedTo(gifScreen(data)) : reader.size();
    if (!size.isValid() || !PictureScaler::fitsFullResolution(size.width(), size.height()))
        return {};
    if (isDrawing(format)) {
        const QSize resultSize = PictureScaler::resultSize(size, maxPixels, 0);
        if (!resultSize.isValid())
            return {};
        reader.setScaledSize(resultSize);
        QImage image = reader.read();
        return image.size() == resultSize ? image : QImage();
    }
    if (!isDecodedAsDeclared(format) || !PictureCompleteness::reachesLastRow(format, data))
        return {};
    const QSize resultSize = PictureScaler::resultSize(size, maxPixels, wholeBytes(size, reader.imageFormat(), format, data.size()));
    if (!resultSize.isValid())
        return {};
    const QImage whole = reader.read();
    if (whole.size() != size)
        return {};
    PictureScaler scaler(size, resultSize, whole.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    scaler.addRows(whole);
    QImage image = scaler.result();
    if (!image.isNull())
        image.setColorSpace(whole.colorSpace());
    return image;
}

// Opaque pictures without alpha, translucent ones premultiplied (what
// drawing wants), and every one in sRGB, where the slides are drawn.
QImage normalized(QImage image)
{
    if (image.isNull())
        return {};
    const QColorSpace space = image.colorSpace();
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    // A picture without a profile is taken to be sRGB, as on the web.
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

QImage decode(const QByteArray& data, int maxPixels)
{
    if (maxPixels <= 0 || data.isEmpty())
        return {};
    if (HeifDecoder::recognizes(data))
        return normalized(HeifDecoder::decode(data, maxPixels));
    if (startsWith(data, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
        return normalized(PngDecoder::decode(data, maxPixels));
    if (startsWith(data, {0xFF, 0xD8, 0xFF}))
        return normalized(JpegDecoder::decode(data, maxPixels));
    if (WebpDecoder::recognizes(data))
        return normalized(WebpDecoder::decode(data, maxPixels));
    if (TiffDecoder::recognizes(data))
        return normalized(TiffDecoder::decode(data, maxPixels));
    return normalized(decodeOther(data, maxPixels));
}

} // namespace

QImage loadImage(const QByteArray& data, int maxPixels)
{
    return decode(data, maxPixels);
}

QImage loadImage(const QString& path, int maxPixels)
{
    // Read whole rather than mapped: a file another program is still writing
    // must not bring the application down when it shrinks under the map.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decode(file.readAll(), maxPixels);
}

} // namespace SlideRender::RenderOutput
