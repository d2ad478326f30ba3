#pragma once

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

// The "Export Work…" command: exports the data folder, asking with this panel
// where to save it. The sentence to show on failure, nothing otherwise.
std::optional<QString> exportWork(QWidget* parent);

} // namespace WorkExportPanel

} // namespace Quillstar
