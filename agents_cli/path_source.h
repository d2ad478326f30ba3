#pragma once

namespace QSAgentsCLI {

// Where a program path given to the locator came from, which decides how
// far it is trusted.
enum class PathSource {
    // Typed or picked by the user for this purpose: any path to an executable file.
    user,
    // Read from stored settings, an import or a migration: the user may never
    // have seen it, so it is run only when it is an absolute path to an
    // existing regular executable file.
    stored,
};

} // namespace QSAgentsCLI
