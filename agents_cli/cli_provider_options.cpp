/*
 * Fills in defaults for empty options: the system's home folder and temporary folder stand in.
 */
#include "cli_provider_options.h"

#include <QDir>

namespace QSAgentsCLI {

QString CLIProviderOptions::homeFolder() const
{
    return home.isEmpty() ? QDir::homePath() : home;
}

QString CLIProviderOptions::runFolderParent() const
{
    return runParent.isEmpty() ? QDir::tempPath() : runParent;
}

} // namespace QSAgentsCLI
