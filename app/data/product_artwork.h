#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace Quillstar {

// The product icon: at most 256 pixels on its longer side, upright.
namespace ProductArtwork {

inline constexpr qsizetype maxInputBytes = 5'000'000;
inline constexpr int maxPixels = 256;

// The icon bitmap made from picture data; a null image when the data is
// larger than 5,000,000 bytes or not a picture.
QImage thumbnail(const QByteArray& data);
// The same bitmap as PNG bytes.
std::optional<QByteArray> png(const QByteArray& data);

} // namespace ProductArtwork

} // namespace Quillstar
