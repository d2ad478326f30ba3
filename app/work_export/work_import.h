#pragma once

#include "work_archive.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace Quillstar {

// Reading a work export back for a restore. Everything is checked before
// anything is returned: a file that is not an export, or any part of one that
// cannot be read, raises a WorkImportError and restores nothing.
namespace WorkImport {

// Each post picture is test-decoded at most this large on its longer side,
// which bounds what a picture can cost.
inline constexpr int pictureTestPixels = 2400;

// The archive in the export's bytes. Throws WorkImportError.
WorkArchive read(const QByteArray& bytes);

// The archive in the file at `path`. A file larger than the largest export
// is refused before it is read; a file whose size the system cannot tell
// is read only up to that size. Throws WorkImportError.
WorkArchive readFile(const QString& path);

// Asked for the export to restore; nothing when the user cancels.
using ChooseFile = std::function<std::optional<QString>()>;

// The restore's open command: the archive of the chosen file, nothing when
// the user cancels. Throws WorkImportError.
std::optional<WorkArchive> choose(const ChooseFile& chooseFile);

} // namespace WorkImport

} // namespace Quillstar
