#pragma once

#include <QByteArray>
#include <QImage>

namespace SlideRender::WebpDecoder {

// Whether the bytes start like a WebP file.
bool recognizes(const QByteArray& data);

// A still WebP picture decoded straight at the size of the result, at most
// `maxPixels` on its longer side, and turned upright as its EXIF data says:
// premultiplied ARGB32, or RGB32 when opaque, with its colour profile
// attached. libwebp keeps a whole picture of a lossless file, and the whole
// alpha plane of a lossy one, so one whose decoding would need more than the
// picture budget is refused from its header, as is one with more pixels than
// full resolution allows; null too when it cannot be decoded, is cut short
// or is animated.
QImage decode(const QByteArray& data, int maxPixels);

} // namespace SlideRender::WebpDecoder
