#pragma once

#include "data/post_image.h"
#include "data/product.h"

#include <QImage>
#include <QList>
#include <QString>

namespace Quillstar {

// The folder of post pictures and the companion app's pictures of a product.
namespace PostImageStore {

// Longest side of a stored slide picture and of a product icon.
inline constexpr int picturePixels = 2400;
inline constexpr int iconPixels = 1024;

inline constexpr const char* notAPictureSuffix = " couldn't be opened as a picture.";
inline constexpr const char* notSavedMessage = "The picture couldn't be saved.";

// Copies a picture into `folder` at most 2,400 pixels on its longer side,
// upright: a screenshot as PNG, anything else as JPEG (laid onto white first
// when it has transparency). The file is named by a fresh UUID. Throws
// PostPictureError; nothing is written when the picture cannot be read.
PostImage importImage(const QString& path, PostImage::Source source, const QString& folder);

// The product's screenshots in the companion app's folder beside
// `database`: the folder of its companion id, else of its own id; newest
// first. Empty when there are none or nothing can be read.
QList<QString> productScreenshots(const Product& product, const QString& database);

// The product icon from the companion app's folder, else the product's
// stored icon; null when there is neither.
QImage productIcon(const Product& product, const QString& database);

// Whether a stored file name names a file directly inside the picture
// folder: a name read from a post could otherwise point anywhere.
bool isBareName(const QString& fileName);

} // namespace PostImageStore

} // namespace Quillstar
