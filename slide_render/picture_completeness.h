#pragma once

#include <QByteArray>

namespace SlideRender::PictureCompleteness {

// Whether the file's data goes on to its picture's last row, for the formats
// whose Qt readers fill in what a file cut short lacks instead of failing:
// BMP (uncompressed or run-length), GIF (its first frame) and XBM. True for
// any other format, whose reader fails on its own, and for a header this
// cannot follow, which the reader then refuses.
bool reachesLastRow(const QByteArray& format, const QByteArray& data);

} // namespace SlideRender::PictureCompleteness
