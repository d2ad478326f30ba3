#pragma once

#include "work_archive.h"

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

namespace Quillstar {

// The open panel of the restore.
namespace WorkImportPanel {

inline constexpr auto title = "Restore from Export";

// The panel, set up but not shown: titled "Restore from Export", one JSON file.
QFileDialog* make(QWidget* parent);

struct Result {
    std::optional<WorkArchive> archive;  // to hold for the confirmation
    std::optional<QString> errorMessage; // for the main window's alert
};

// The restore's first half: asks for the export with this panel and reads
// it. Nothing in either field when the user cancels.
Result startRestore(QWidget* parent);

} // namespace WorkImportPanel

} // namespace Quillstar
