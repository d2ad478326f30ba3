/*
 * Encodes drawn slides into PNG, JPEG and PDF bytes and writes image files. Every image encoder
 * goes through encode, which writes into an in-memory buffer with Qt's image writer. image tries
 * PNG first and falls down the JPEG ladder to meet a byte limit. write encodes, saves through
 * QSaveFile, then reads the file back to check it. flattened lays an image onto an opaque colour,
 * giving an image without alpha.
 */
#include "render_output.h"

#include "pdf_writer.h"
#include "slide_text.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace SlideRender::RenderOutput {

namespace {

// Qt maps a PNG "quality" q to zlib level (100 − q) × 9 ÷ 91: 33 gives level
// 6, zlib's own default, a fair balance of size and time.
constexpr int pngQuality = 33;

bool isSrgb(const QImage& image)
{
    // An image that carries no colour space does not count as sRGB here.
    return image.colorSpace().isValid() && image.colorSpace() == QColorSpace(QColorSpace::SRgb);
}

} // namespace

std::optional<QByteArray> encode(const QImage& image, const char* type, int quality)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, type);
    writer.setQuality(quality);
    // Any writer failure, such as an unknown type, gives nothing, even if some bytes were already
    // buffered.
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> png(const QImage& image)
{
    return encode(image, "png", pngQuality);
}

std::optional<QByteArray> jpeg(const QImage& image, double quality)
{
    // Qualities are pinned to 0…1 and NaN fails the test and becomes 0; e.g. 0.9 becomes Qt
    // quality 90, and 1.7 becomes 100.
    const double clamped = quality > 0 ? std::min(quality, 1.0) : 0.0;
    return encode(image, "jpeg", int(std::lround(clamped * 100)));
}

std::optional<EncodedImage> image(const QImage& image, std::optional<qint64> maxBytes)
{
    const std::optional<QByteArray> asPng = png(image);
    if (!asPng)
        return std::nullopt;
    // Lossless PNG is preferred; JPEG is tried only when there is a limit and the PNG exceeds it.
    if (!maxBytes || asPng->size() <= *maxBytes)
        return EncodedImage{*asPng, QString::fromLatin1(pngExtension)};
    // The ladder runs from 0.92 down to 0.35, so the first fit is the highest ladder quality
    // within the limit.
    for (const double quality : jpegLadder) {
        const std::optional<QByteArray> asJpeg = jpeg(image, quality);
        if (asJpeg && asJpeg->size() <= *maxBytes)
            return EncodedImage{*asJpeg, QString::fromLatin1(jpegExtension)};
    }
    return std::nullopt;
}

std::optional<RenderError> write(const QImage& image, const QString& path, const Format& format)
{
    // Anything that is not Png is Jpeg, since the variant holds only those two.
    const std::optional<QByteArray> bytes = std::holds_alternative<Png>(format)
        ? png(image)
        : jpeg(image, std::get<Jpeg>(format).quality);
    if (!bytes)
        return RenderError::couldNotWrite;
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a short write or a failed commit leaves no
    // partial file at the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return RenderError::couldNotWrite;

    // The file is decoded from disk, so the checks judge what actually landed there rather than
    // the bytes in memory.
    QImageReader reader(path);
    const QImage written = reader.read();
    if (written.isNull() || written.size() != image.size() || written.hasAlphaChannel() || !isSrgb(written))
        return RenderError::verificationFailed;
    return std::nullopt;
}

QImage flattened(const QImage& image, const RenderColor& background)
{
    if (image.isNull())
        return {};
    // RGB32 has no alpha channel, so the result is opaque whatever the source holds.
    QImage result(image.size(), QImage::Format_RGB32);
    if (result.isNull())
        return {};
    result.setColorSpace(QColorSpace::SRgb);
    result.setDotsPerMeterX(image.dotsPerMeterX());
    result.setDotsPerMeterY(image.dotsPerMeterY());
    // Converting this copy leaves the caller's image unchanged, because of Qt's implicit sharing.
    QImage source = image;
    if (source.colorSpace().isValid() && !isSrgb(source))
        source.convertToColorSpace(QColorSpace::SRgb);
    QPainter painter(&result);
    painter.fillRect(result.rect(), Qt::black); // a translucent colour lies over black, as on a fresh bitmap
    // The source is drawn over this fill, so its translucent pixels blend with it; e.g. a
    // half-transparent red pixel over white gives pink.
    painter.fillRect(result.rect(), SlideRenderer::toQColor(background));
    painter.drawImage(QPoint(0, 0), source);
    painter.end();
    return result;
}

std::optional<QByteArray> pdf(const QList<QImage>& pages, const std::optional<QString>& title)
{
    // The PDF writer is never called with no pages.
    if (pages.isEmpty())
        return std::nullopt;
    return PdfWriter::write(pages, title, QString::fromLatin1(pdfCreator));
}

} // namespace SlideRender::RenderOutput
