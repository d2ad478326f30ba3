#pragma once

#include "work_import.h"

#include <QString>

class QFileDialog;
class QObject;
class QWidget;

namespace Quillstar {

// The open panel of the restore, and the busy indicator of its reading.
namespace WorkImportPanel {

inline constexpr auto title = "Restore from Export";

// Shown while the export is read and checked, when that takes a moment.
inline constexpr auto readingLabel = "Reading the export…";

// The panel, set up but not shown: titled "Restore from Export", one JSON file.
QFileDialog* make(QWidget* parent);

// The restore's first half: asks for the export with this panel, then reads
// it with `read`. `finished` hears nothing in either field when the user
// cancels.
void startRestore(QObject* receiver, QWidget* parent, WorkImport::OpenFinished finished);

// Reads the export at `path` on a worker, with the busy indicator over
// `parent` meanwhile; the window stays responsive. `finished` hears the
// archive or the sentence on the main thread, unless `receiver` is gone.
void read(QObject* receiver, QWidget* parent, const QString& path, WorkImport::OpenFinished finished);

} // namespace WorkImportPanel

} // namespace Quillstar
