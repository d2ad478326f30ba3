#pragma once

#include "agents/agent_result.h"

#include <QDir>
#include <QString>
#include <type_traits>
#include <utility>

namespace QSAgentsCLI {

namespace RunDirectory {

// The start of every run folder's name; a new UUID follows.
inline constexpr auto namePrefix = "Tessaryn-run-";

// Makes a fresh, empty folder inside `parent` (made first when missing) with
// a name no one could have prepared: created exclusively, readable by this
// user only. Its path, or the reason it could not be made.
QSAgents::AgentResult<QString> create(const QString& parent);

// Removes the folder with everything in it; links inside are removed, never
// followed. A failure is ignored.
void remove(const QString& path);

} // namespace RunDirectory

// Runs `body(folder)` in a fresh run folder and removes the folder afterwards,
// whatever `body` returns or throws. When the folder cannot be made, `body`
// does not run and the error is returned instead, so the result type must be
// one that can hold an AgentError (an AgentResult).
template <class Body>
auto withRunDirectory(Body&& body, const QString& parent = QDir::tempPath())
    -> std::invoke_result_t<Body, const QString&>
{
    using Result = std::invoke_result_t<Body, const QString&>;
    auto folder = RunDirectory::create(parent);
    if (!folder.hasValue())
        return Result(folder.error());
    struct Remover {
        QString path;
        ~Remover() { RunDirectory::remove(path); }
    } const remover{folder.value()};
    return std::forward<Body>(body)(remover.path);
}

} // namespace QSAgentsCLI
