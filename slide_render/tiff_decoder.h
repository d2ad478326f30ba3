#pragma once

#include <QByteArray>
#include <QImage>

namespace SlideRender::TiffDecoder {

// Whether the bytes start like a TIFF file (classic or BigTIFF, either byte
// order).
bool recognizes(const QByteArray& data);

// The first picture of a TIFF file, read a row at a time (8- and 16-bit
// grey, RGB and palette pictures in strips) or a strip or tile at a time
// (every other form libtiff's RGBA reader knows), shrunk as the rows arrive
// to at most `maxPixels` on its longer side and turned upright as its
// Orientation tag says: premultiplied ARGB32, or RGB32 when opaque, with its
// colour profile attached. Null when it cannot be read whole, has more
// pixels than full resolution allows, or its strips or tiles would need
// more than the picture budget to read.
QImage decode(const QByteArray& data, int maxPixels);

} // namespace SlideRender::TiffDecoder
