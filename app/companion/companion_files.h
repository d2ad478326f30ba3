#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace Quillstar {

// File access in the companion's folder, which another application owns:
// nothing here follows a link planted where a file of ours is expected.
namespace CompanionFiles {

// The bytes of a regular file (not a link, a folder or a pipe) of at most
// `maxBytes`; nothing for anything else or when it cannot be read.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

// Writes `name` in the folder: the bytes go to a new temporary file beside it
// that is then renamed over the name, so a reader sees the old file or the
// new one, and a link found under the name is replaced, never written
// through. The folder is created when missing but must not itself be a link.
// The reason on failure.
std::optional<QString> replaceFile(const QString& folder, const QString& name, const QByteArray& bytes);

// Removes `name` from the folder (a link itself, not what it points to);
// failures, a missing file included, are ignored.
void removeFile(const QString& folder, const QString& name);

} // namespace CompanionFiles

} // namespace Quillstar
