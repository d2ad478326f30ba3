#pragma once

#include "work_archive.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace Quillstar {

// Reading a work export back for a restore. Everything is checked before
// anything is returned: a file that is not an export, or any part of one that
// cannot be read, raises a WorkImportError and restores nothing.
//
// The text is walked where it lies, without a document tree: once for its
// outline (the format, the version and the picture names its actions refer
// to), then once for the records and pictures. Only the archive itself is
// kept, so a restore holds the file's text and the archive at most.
namespace WorkImport {

// Each post picture is test-decoded at most this large on its longer side,
// which bounds what a picture can cost; one whose header declares more
// pixels than the decoder takes is refused before it is decoded.
inline constexpr int pictureTestPixels = 2400;

// The archive in the export's bytes. Throws WorkImportError.
WorkArchive read(const QByteArray& bytes);

// The archive in the file at `path`. A file larger than the largest export
// is refused before it is read; a file whose size the system cannot tell
// is read only up to that size. Throws WorkImportError.
WorkArchive readFile(const QString& path);

// How opening an export ended: the archive to hold for the confirmation, or
// the sentence to show; neither when the user cancelled.
struct Opened {
    std::optional<WorkArchive> archive;
    std::optional<QString> errorMessage;
};
using OpenFinished = std::function<void(Opened)>;

// Reads the file at `path` on a worker thread; the main thread never waits
// for it. `finished` hears the outcome on the main thread, unless `receiver`
// was destroyed by then. Call on the main thread.
void open(QObject* receiver, const QString& path, OpenFinished finished);

} // namespace WorkImport

} // namespace Quillstar
