#pragma once

#include <csignal>

// The small process between the runner and a command-line agent.
//
// Every run forks one from the application. It starts the agent and is the
// reaper of everything below it (PR_SET_CHILD_SUBREAPER): a descendant whose
// parent exits, even one that moved to a process group or session of its
// own, becomes the shepherd's child rather than init's. When the agent has
// exited, or the runner asks for it, the shepherd ends every process below it
// (SIGKILL), then exits the way the agent did: with its exit code, or by its
// signal. So nothing a job started outlives the job, and the application
// itself adopts nobody.
//
// A stop request (SIGTERM) sent to the shepherd is passed on to the agent.
// The shepherd holds none of the run's pipes, so the output ends when the
// last process writing to it does.
namespace QSAgentsCLI::RunShepherd {

// Sent by the runner: end everything now.
inline constexpr int endEverythingSignal = SIGUSR1;

// What the shepherd needs, prepared before the fork.
struct Plan {
    char* const* argv; // argv[0] is the program's path
    char* const* envp;
    const char* directory;    // null to stay in the application's folder
    int input, output, error; // the agent's ends of the three pipes, all above 2
    // Close-on-exec, above 2: the agent writes its errno here when it
    // cannot be started; it closes unwritten when the program starts.
    int report;
};

// The shepherd's whole life, in the child of a fork. It runs between a fork
// and no exec while the application has other threads, so it makes system
// calls only: no allocation, no locks.
[[noreturn]] void run(const Plan& plan);

} // namespace QSAgentsCLI::RunShepherd
