#pragma once

#include "core/date.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QObject;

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

// The export document of the data folder `directory`, made at `date`: the
// files of `workStores`, each under its name without ".json" (nothing else of
// the data folder is exported), and the pictures their posts use. Throws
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

// How an export ended: the sentence to show on failure, nothing on success or
// when the user cancelled.
using Finished = std::function<void(std::optional<QString> failure)>;

// The export command. It builds the document first, on a worker thread (so a
// failure shows before any panel, and the file reflects the data as it was
// then), then asks on the main thread where to save it, and writes it there
// on a worker again. The main thread never waits for the files: `finished`
// is called on it at the end, unless `receiver` was destroyed by then. Call
// on the main thread.
void save(QObject* receiver, ChooseLocation chooseLocation, Finished finished);
void save(QObject* receiver, ChooseLocation chooseLocation, const QString& directory, QSCore::Date now, Finished finished);

} // namespace WorkExport

} // namespace Quillstar
