#pragma once

#include <functional>

namespace Quillstar {

// The work-wide file commands of the File menu. Each is set when its feature
// is part of the build; the menu reports one that is not.
struct WorkCommands {
    std::function<void()> exportWork;   // "Export Work…"
    std::function<void()> exportReport; // "Export Report…"
    std::function<void()> startRestore; // "Restore from Export…"
};

} // namespace Quillstar
