#pragma once

#include <QByteArray>
#include <QImage>

namespace SlideRender::HeifDecoder {

// Whether the bytes start like a HEIF file (HEIC photos and screenshots).
bool recognizes(const QByteArray& data);

// The primary image, with the file's rotation and mirroring applied and its
// colour profile attached; null when it cannot be decoded or is larger than
// `maxSide` pixels on a side or `maxArea` pixels in all.
QImage decode(const QByteArray& data, int maxSide, qint64 maxArea);

} // namespace SlideRender::HeifDecoder
