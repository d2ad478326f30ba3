#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace QSAgentsCLI {

// How firmly a run is bounded besides its time-out.
struct ProcessLimits {
    // Between asking the child's process group to stop (SIGTERM) and ending
    // it (SIGKILL).
    double graceSeconds = 5;
    // How long output is still read after the child has exited. A helper the
    // child left behind may hold the output open for good; past this the run
    // ends and the helper is ended with it.
    double drainSeconds = 2;
    // The most bytes kept of each output. A child that writes more is stopped:
    // a runaway agent must not fill the memory.
    qsizetype outputLimit = qsizetype(64) << 20;

    bool operator==(const ProcessLimits&) const = default;
};

// One child process to run. The program is started directly, never through a
// shell, so no argument is ever interpreted.
struct ProcessLaunch {
    QString executable;    // absolute path of the program file
    QStringList arguments; // passed as they are, after the program's path
    std::optional<QByteArray> input; // written to standard input, which is then closed; none closes it at once
    QString directory;     // the working folder; empty keeps the application's own
    QMap<QString, QString> environment; // the child's whole environment: nothing else is inherited
    double timeout = 0;    // seconds until the child is stopped
    ProcessLimits limits;

    bool operator==(const ProcessLaunch&) const = default;
};

} // namespace QSAgentsCLI
