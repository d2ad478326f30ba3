#pragma once

#include "work_export.h"

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

namespace Quillstar {

// The save panel of the work export.
namespace WorkExportPanel {

inline constexpr auto title = "Export Work";

// The panel, set up but not shown: titled "Export Work", proposing
// "Quillstar.json", JSON files only.
QFileDialog* make(QWidget* parent);

// Shows the panel modally; the chosen path, or nothing when the user cancels.
std::optional<QString> chooseLocation(QWidget* parent);

// Shown while the export reads or writes the files, when that takes a moment.
inline constexpr auto progressLabel = "Exporting your work…";

// The "Export Work…" command: exports the data folder, asking with this panel
// where to save it, with a progress indicator while the files are read and
// written; the window stays responsive meanwhile. `finished` hears the
// sentence to show on failure (nothing otherwise), unless `receiver` is gone.
void exportWork(QObject* receiver, QWidget* parent, WorkExport::Finished finished);

} // namespace WorkExportPanel

} // namespace Quillstar
