// Bounded picture loading of RenderOutput.
#include "render_output.h"

#include "heif_decoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace SlideRender::RenderOutput {

namespace {

constexpr qint64 largestArea = qint64(fullResolution) * fullResolution;

// Qt refuses to decode images over a memory limit; it is raised once, only
// as far as the largest picture this module loads needs.
void raiseAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr qint64 bytesPerPixel = 4;
        const int megabytes = int(largestArea * bytesPerPixel / (1024 * 1024));
        if (QImageReader::allocationLimit() < megabytes)
            QImageReader::setAllocationLimit(megabytes);
    });
}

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

// Qt decodes a JPEG cut short without complaint, filling the missing part
// with grey. Its entropy-coded data cannot hold an end marker (a 0xFF there
// is always followed by 0x00 or a restart number), so a whole file has one
// after its first scan; an embedded thumbnail's marker comes before it.
bool isCompleteJpeg(const QByteArray& data)
{
    const qsizetype scan = data.indexOf(QByteArrayView("\xFF\xDA", 2));
    return scan >= 0 && data.indexOf(QByteArrayView("\xFF\xD9", 2), scan + 2) >= 0;
}

QSize boundedSize(QSize size, int maxPixels)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixels)
        return size;
    const double scale = double(maxPixels) / longer;
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

// Opaque pictures without alpha, translucent ones premultiplied (what
// drawing wants), and every one in sRGB, where the slides are drawn.
QImage normalized(QImage image, int maxPixels)
{
    if (image.isNull())
        return {};
    const QSize bounded = boundedSize(image.size(), maxPixels);
    if (bounded != image.size())
        image = image.scaled(bounded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
        return normalized(HeifDecoder::decode(data, fullResolution, largestArea), maxPixels);
    if (startsWith(data, {0xFF, 0xD8, 0xFF}) && !isCompleteJpeg(data))
        return {};

    raiseAllocationLimit();
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setQuality(100); // smooth scaling while decoding
    const QSize size = reader.size();
    if (size.isValid()) {
        if (qint64(size.width()) * size.height() > largestArea)
            return {};
        reader.setScaledSize(boundedSize(size, maxPixels));
    }
    QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > largestArea)
        return {};
    return normalized(std::move(image), maxPixels);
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
