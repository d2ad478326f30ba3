#pragma once

#include <QByteArray>
#include <QImage>

namespace SlideRender::PngDecoder {

// A PNG read row by row and shrunk as it comes (an interlaced one, whose rows
// come in seven passes, is read whole, and only when that fits the picture
// budget), to at most `maxPixels` on its longer side: premultiplied ARGB32,
// or RGB32 when opaque, with the file's colour space attached. Null when it
// cannot be decoded or has more pixels than full resolution allows.
QImage decode(const QByteArray& data, int maxPixels);

} // namespace SlideRender::PngDecoder
