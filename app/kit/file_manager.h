#pragma once

#include <QString>

namespace Quillstar {

// The desktop's file manager.
namespace FileManager {

// Shows the file or folder at `path` selected in the file manager (the
// freedesktop FileManager1 service); where no file manager answers, opens the
// folder that holds it instead. Does nothing when nothing is at `path`.
// Returns at once: the outcome is not reported.
void reveal(const QString& path);

} // namespace FileManager

} // namespace Quillstar
