#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace SlideRender::PdfWriter {

// A PDF of one page per image, each page as large in points as its image in
// pixels, showing the image compressed without loss. The document information
// holds the creator and, when given, the title, and nothing else (no
// producer, no dates), so equal pages give equal bytes. Opaque images are
// expected; nothing when an image cannot be compressed.
std::optional<QByteArray> write(const QList<QImage>& pages, const std::optional<QString>& title,
                                const QString& creator);

// The number of pages of a document this writer made, read back through its
// cross-reference table, trailer, catalog and page tree; nothing when the
// bytes are not such a document (cut short, damaged, another writer's).
std::optional<int> pageCount(const QByteArray& document);

} // namespace SlideRender::PdfWriter
