#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Quillstar {

// Where the user's work lives.
namespace AppData {

// The data folder, worked out afresh on every call: the development data
// folder of the information list when it is a non-empty text, otherwise
// "Quillstar" in the user's data folder. Never creates the folder.
QString directory();

// The store files of the data folder.
inline constexpr const char* storeFileNames[] = {
    "products.json", "actions.json", "research.json", "schedules.json", "measurements.json", "ai-usage.json",
};

// Creates the folder and any missing folder above it, each readable only by
// the user (0700), as the XDG base directory rules ask; existing folders are
// left as they are. The platform's reason on failure.
std::optional<QString> createFolder(const QString& path);

// Removes the temporary files that an atomic write of one of `fileNames`
// leaves behind in `directory` when the process dies mid-write
// ("actions.json.XXXXXX"): only regular files named after one of those files
// with the six-character suffix. Call it only while holding the
// single-instance lock, so that no running copy is writing them. Returns the
// names removed.
QStringList removeLeftoverTemporaryFiles(const QString& directory, const QStringList& fileNames);
// The same for the store files of the data folder.
QStringList removeLeftoverTemporaryFiles(const QString& directory);

} // namespace AppData

} // namespace Quillstar
