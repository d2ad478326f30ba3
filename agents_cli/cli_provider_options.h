#pragma once

#include "agents_cli/process_launch.h"

#include <QString>

namespace QSAgentsCLI {

// What a command-line provider takes from its surroundings. The defaults are
// the application's; tests give a home of their own and short time-outs.
struct CLIProviderOptions {
    QString home;              // the user's home folder; empty: the one the system reports
    double jobTimeout = 900;   // seconds a job may run
    double queryTimeout = 20;  // seconds a sign-in or model query may run
    QString runParent;         // where run folders are made; empty: the temporary folder
    ProcessLimits limits;

    // `home`, or the user's home folder when it is empty.
    QString homeFolder() const;
    // `runParent`, or the temporary folder when it is empty.
    QString runFolderParent() const;

    bool operator==(const CLIProviderOptions&) const = default;
};

} // namespace QSAgentsCLI
