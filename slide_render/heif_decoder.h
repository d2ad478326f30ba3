#pragma once

#include <QByteArray>
#include <QImage>

namespace SlideRender::HeifDecoder {

// Whether the bytes start like a HEIF file (HEIC photos and screenshots).
bool recognizes(const QByteArray& data);

// The primary image, with the file's rotation and mirroring applied, shrunk
// to at most `maxPixels` on its longer side: premultiplied ARGB32, or RGB32
// when opaque, with its colour profile attached. libheif decodes only whole
// pictures (here to their coded planes, converted to RGB a row at a time), so
// one whose decoding would need more than the picture budget is refused from
// its header, as is one with more pixels than full resolution allows; null
// too when it cannot be decoded or its data is cut short.
QImage decode(const QByteArray& data, int maxPixels);

} // namespace SlideRender::HeifDecoder
