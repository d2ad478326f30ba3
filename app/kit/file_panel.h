#pragma once

#include <QString>
#include <optional>

class QFileDialog;

namespace Quillstar {

// What the open and save panels of the work commands share.
namespace FilePanel {

// Where a panel starts: the documents folder, or home when there is none.
QString startFolder();

// Shows the panel modally and deletes it; the chosen path, or nothing when
// the user cancels or the panel's parent went away meanwhile.
std::optional<QString> run(QFileDialog* panel);

} // namespace FilePanel

} // namespace Quillstar
