#pragma once

#include "agents/agent_result.h"
#include "core/cancel_token.h"
#include "agents_cli/process_launch.h"
#include "agents_cli/process_result.h"

#include <QMap>
#include <QString>

// Runs one child process at a time on the calling (worker) thread.
//
// The child gets a process group of its own and a small shepherd process as
// its parent, which adopts every descendant whose parent exits (it is their
// child subreaper), so a process that leaves the group or the session is
// still found. Both outputs are read while it runs, so it never blocks on a
// full pipe, and its input is written in the same loop. The time-out and the
// cancel token ask the whole group to stop (SIGTERM) and, after a grace
// period, have the shepherd end everything below it (SIGKILL). When the child
// has exited, everything it left behind is ended too, and a helper that holds
// the outputs open cannot keep the run waiting beyond a short drain.
namespace QSAgentsCLI::ProcessRunner {

// The environment of every command-line agent: a fixed one rather than the
// application's, so no proxy setting or provider key variable reaches it.
// HOME, PATH and LANG, and USER, LOGNAME and TMPDIR when the application has them.
QMap<QString, QString> environment(const QString& home);

// Runs the launch to its end: the result (whatever the exit status), an
// AgentError when the program could not be started, or Cancelled when the
// token was cancelled while it ran (the child has then been ended). Makes the
// application ignore the broken-pipe signal, so that writing to a child that
// closed its input is an error, not the end of the application.
QSAgents::AgentResult<ProcessResult> run(const ProcessLaunch& launch, const QSCore::CancelToken& cancel);

} // namespace QSAgentsCLI::ProcessRunner
