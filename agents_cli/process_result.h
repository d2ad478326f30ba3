#pragma once

#include <QByteArray>
#include <QString>

namespace QSAgentsCLI {

// What one run of a child process gave back.
struct ProcessResult {
    int status = 0; // the exit code, or for a child ended by a signal, that signal's number
    QByteArray standardOutput;
    QByteArray standardError;
    bool timedOut = false;           // the time-out passed while the child was running, so it was stopped
    bool outputLimitReached = false; // the child wrote more than the runner keeps, so it was stopped

    // The outputs as UTF-8 text; invalid bytes become the replacement
    // character, and nothing is trimmed.
    QString outputText() const;
    QString errorText() const;

    bool operator==(const ProcessResult&) const = default;
};

} // namespace QSAgentsCLI
