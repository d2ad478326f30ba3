#pragma once

#include "core/date.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace Quillstar {

// All of the user's work as one JSON file: the store files of the data folder
// embedded as JSON, and the post pictures they refer to as base64.
namespace WorkExport {

inline constexpr auto format = "Quillstar work export";
inline constexpr int version = 2;
inline constexpr auto dateEncoding = "Dates in data are seconds since 2001-01-01T00:00:00Z.";
inline constexpr auto defaultFileName = "Quillstar.json";
// The largest export a restore reads; the export never writes a larger one.
inline constexpr qint64 maximumSize = 500'000'000;

// The store files that go into an export, in order; each is embedded under its
// name without ".json". Nothing else of the data folder is exported.
inline constexpr std::array<const char*, 5> storeFiles = {
    "products.json", "actions.json", "research.json", "measurements.json", "schedules.json",
};

// The export document of the data folder `directory`, made at `date`. Throws
// WorkExportError when a store file exists but cannot be read or is not a JSON
// list or object, or when the document would be larger than `maximumSize`.
// Pictures that cannot be exported are listed, never fatal.
QByteArray data(const QString& directory, QSCore::Date date);

// The export time as written in the document: UTC, to the whole second.
QString exportedAtText(QSCore::Date date);

// Writes the document to `path` atomically, replacing a file that is there;
// a failed write leaves that file as it was. Throws WorkExportError.
void write(const QByteArray& document, const QString& path);

// Asked for the place to save the export; nothing when the user cancels.
using ChooseLocation = std::function<std::optional<QString>()>;

// The export command: builds the document first (so a failure shows before
// any panel, and the file reflects the data as it was then), then asks where
// to save it and writes it there. Returns the sentence to show on failure,
// nothing on success or when the user cancels.
std::optional<QString> save(const ChooseLocation& chooseLocation);
std::optional<QString> save(const ChooseLocation& chooseLocation, const QString& directory, QSCore::Date now);

} // namespace WorkExport

} // namespace Quillstar
