#include "product_artwork.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace Quillstar::ProductArtwork {

QImage thumbnail(const QByteArray& data)
{
    if (data.size() > maxInputBytes)
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Decode straight at the final size where the format allows it, so a
    // small file that unpacks to a huge bitmap never takes that memory.
    const QSize stored = reader.size();
    if (stored.isValid() && (stored.width() > maxPixels || stored.height() > maxPixels))
        reader.setScaledSize(stored.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.width() > maxPixels || image.height() > maxPixels)
        image = image.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

std::optional<QByteArray> png(const QByteArray& data)
{
    const QImage image = thumbnail(data);
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

} // namespace Quillstar::ProductArtwork
