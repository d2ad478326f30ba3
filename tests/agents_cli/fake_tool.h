#pragma once

#include "agents/agent_response.h"
#include "agents/agent_result.h"
#include "agents_cli/cli_provider_options.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include <sys/types.h>

namespace TestSupport {

// A command-line program written by a test: a small shell script in a
// temporary folder that records how it was run (arguments, standard input,
// environment, working folder, the files of that folder) and then runs the
// shell commands the test gave it. The commands see $REC, the record folder;
// a helper process they start records its id in "$REC/helper".
class FakeTool {
public:
    explicit FakeTool(const QString& name = QStringLiteral("tool"));
    ~FakeTool(); // ends a recorded helper that is still running

    QString path() const;   // <root>/bin/<name>
    QString home() const;   // an empty home folder beside it
    QString folder() const; // the root of everything it writes

    // Rewrites the script to run these commands after recording. With
    // `readInput` false the script leaves its standard input unread.
    void behave(const QByteArray& commands, bool readInput = true);
    // Prints the bytes on standard output and standard error, then exits with the code.
    void answer(const QByteArray& output, const QByteArray& error = {}, int exitCode = 0);
    // A command that prints the bytes on standard output.
    QByteArray printing(const QByteArray& bytes);
    // Places the program where a home-folder candidate would find it.
    QString installInHome(const QString& relativePath) const;

    // What the last run recorded.
    int runs() const;
    QStringList arguments() const;
    QByteArray input() const;
    QMap<QString, QString> environment() const;
    QString workingDirectory() const;
    // The files the program found in its working folder when that was a run
    // folder, by name, with their bytes.
    QMap<QString, QByteArray> runFolderFiles() const;
    // Whether the script has got as far as its own commands.
    bool hasStarted() const;
    std::optional<pid_t> helper() const;

    // Commands that start a helper in the background that ignores the stop
    // request and holds standard output open.
    static QByteArray stubbornHelper();

private:
    QByteArray record(const QString& name) const;

    QTemporaryDir m_root;
    QString m_name;
    int m_printed = 0;
};

// Options of a provider that runs the tool: its home, run folders made in
// `runParent`, and generous time-outs but a short grace and drain.
QSAgentsCLI::CLIProviderOptions providerOptions(const FakeTool& tool, const QString& runParent);

// Whether a process with the id exists and has not ended (a zombie has ended).
bool isRunning(pid_t pid);

// Waits until `done()` holds, to let another thread reach a point; false
// when a generous bound passes first, so a broken test fails instead of hanging.
bool waitUntil(const std::function<bool()>& done);

// A provider's result in one line, for comparing with an expected one:
// "value <json> | <model> | <input> | <output> | reported", "<kind>: <text>"
// or "cancelled".
QString describe(const QSAgents::AgentResult<QSAgents::AgentResponse>& result);

} // namespace TestSupport
