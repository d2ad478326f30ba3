#pragma once

#include <QByteArray>
#include <QImageIOHandler>

namespace SlideRender::ExifOrientation {

// How a picture stored with this orientation value (TIFF's and EXIF's, 1 to
// 8) is turned to show upright, as Qt's readers name it; nothing for any
// other value.
QImageIOHandler::Transformations transformation(int orientation);

// The orientation that EXIF data gives: a TIFF structure whose first
// directory may hold the orientation, with or without the "Exif" header
// that JPEG puts before it. Nothing when it gives none or cannot be read.
QImageIOHandler::Transformations ofExif(const QByteArray& exif);

} // namespace SlideRender::ExifOrientation
