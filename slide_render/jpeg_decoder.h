#pragma once

#include <QByteArray>
#include <QImage>

namespace SlideRender::JpegDecoder {

// A JPEG decoded at the smallest DCT scale that still covers the result and
// shrunk row by row to at most `maxPixels` on its longer side, turned upright
// as its EXIF data says: RGB32 with the file's colour space attached. Null
// when it cannot be decoded, ends before its last row, has more pixels than
// full resolution allows, or its decoder would need more than the picture
// budget (a progressive JPEG keeps all its coefficients at full size).
QImage decode(const QByteArray& data, int maxPixels);

} // namespace SlideRender::JpegDecoder
