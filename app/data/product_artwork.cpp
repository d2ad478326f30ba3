#include "product_artwork.h"

#include "slide_render/render_output.h"

#include <QBuffer>
#include <QImageWriter>

namespace Quillstar::ProductArtwork {

QImage thumbnail(const QByteArray& data)
{
    if (data.size() > maxInputBytes)
        return {};
    // The slides' decoder: it shrinks while decoding within a fixed memory
    // budget, so a small file that unpacks to a huge bitmap never takes that
    // memory.
    return SlideRender::RenderOutput::loadImage(data, maxPixels);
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
