#pragma once

#include "agents_cli/path_source.h"

#include <QString>
#include <QStringList>
#include <optional>

// Finds the program of a command-line agent: a path the user gave, or the
// first of the usual install places that holds one. PATH is not searched and
// a leading "~" is not expanded: candidates are full paths built by callers.
namespace QSAgentsCLI::CLILocator {

// Whether the path names a regular file (after following links) that this
// user may run.
bool isExecutableFile(const QString& path);

// The override, white space and line breaks trimmed from both ends, when it
// is not empty: returned as an absolute path when it is usable for its
// source, and otherwise nothing, without looking at the candidates. With an
// empty override, the first candidate (used as given) that is an executable
// file, or nothing.
std::optional<QString> find(const QString& override, PathSource source, const QStringList& candidates);

} // namespace QSAgentsCLI::CLILocator
