#pragma once

#include <QByteArray>
#include <QImageIOHandler>

#include <optional>

// What libheif 1.15 reads from a HEIF file's item properties but does not
// tell, read from the file's boxes.
namespace SlideRender::HeifProperties {

// How the file turns and mirrors one of its images for showing: its
// rotation (irot) and mirror (imir) properties in the order the file lists
// them, as the one transformation of Qt's that does the same. Nothing when
// the image is also cropped (clap), or its properties cannot be followed:
// then only libheif can apply them.
std::optional<QImageIOHandler::Transformations> transformation(const QByteArray& file, quint32 item);

// The chroma format of the file's coded images (hvcC), the largest of them:
// 0 grey, 1 4:2:0, 2 4:2:2, 3 4:4:4; 3 when the properties cannot be
// followed.
int chromaFormat(const QByteArray& file);

} // namespace SlideRender::HeifProperties
