#pragma once

#include <functional>

namespace Quillstar {

// The work-wide file commands of the File menu and the Data tab; the
// application sets each.
struct WorkCommands {
    std::function<void()> exportWork;   // "Export Work…"
    std::function<void()> exportReport; // "Export Report…"
    std::function<void()> startRestore; // "Restore from Export…"
};

} // namespace Quillstar
