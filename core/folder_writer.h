#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace QSCore::FolderWriter {

// Writes new files into a folder the user chose. Every name below that folder
// is checked before use, no symbolic link below it is followed, and a file or
// folder that already exists is never replaced: the write fails with a
// sentence instead, and whatever this call created is removed again.

using NamedBytes = std::pair<QString, QByteArray>; // file name, contents

// Writes one new file at `relativePath` below `root`, making missing folders on the way.
std::optional<QString> writeFile(const QString& root, const QString& relativePath, const QByteArray& bytes);

// Makes the new folder `relativeFolder` below `root` (its parents may exist,
// the folder itself must not) and writes the files into it.
std::optional<QString> writeFolder(const QString& root, const QString& relativeFolder, const QList<NamedBytes>& files);

} // namespace QSCore::FolderWriter
