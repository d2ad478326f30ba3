#include "run_shepherd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QSAgentsCLI::RunShepherd {

namespace {

void closeFrom(int first, int last = INT_MAX)
{
    if (first > last)
        return;
    if (::syscall(SYS_close_range, unsigned(first), unsigned(last), 0u) != 0) {
        for (int fd = first; fd <= std::min(last, 65535); ++fd)
            ::close(fd);
    }
}

[[noreturn]] void reportAndExit(int report, int error)
{
    [[maybe_unused]] const auto written = ::write(report, &error, sizeof error);
    ::_exit(127);
}

[[noreturn]] void startAgent(const Plan& plan)
{
    // The agent gets the signal handling a fresh program expects.
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    if (::dup2(plan.input, STDIN_FILENO) < 0 || ::dup2(plan.output, STDOUT_FILENO) < 0 || ::dup2(plan.error, STDERR_FILENO) < 0)
        reportAndExit(plan.report, errno);
    if (plan.directory && ::chdir(plan.directory) != 0)
        reportAndExit(plan.report, errno);
    // Descriptors that another part of the application opened without
    // close-on-exec stay out of the agent's reach; the report closes on exec.
    closeFrom(3, plan.report - 1);
    closeFrom(plan.report + 1);
    ::execve(plan.argv[0], plan.argv, plan.envp);
    reportAndExit(plan.report, errno);
}

bool parseNumber(const char* text, long& value)
{
    value = 0;
    if (*text < '0' || *text > '9')
        return false;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + (*text - '0');
    return true;
}

// The parent of a process, read from /proc/<pid>/stat; -1 when unknown.
long parentOf(const char* pidText)
{
    char path[64] = "/proc/";
    size_t length = 6;
    for (const char* c = pidText; *c && length < sizeof path - 7; ++c)
        path[length++] = *c;
    const char suffix[] = "/stat";
    for (char c : suffix)
        path[length++] = c;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char stat[512];
    const ssize_t count = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (count <= 0)
        return -1;
    stat[count] = '\0';
    // "pid (name) state ppid …"; the name may hold anything, so look after its last ')'.
    const char* close = nullptr;
    for (const char* c = stat; *c; ++c)
        if (*c == ')')
            close = c;
    long parent = -1;
    if (!close || close[1] != ' ' || close[2] == '\0' || close[3] != ' ' || !parseNumber(close + 4, parent))
        return -1;
    return parent;
}

// Sends SIGKILL to every child of the shepherd (the processes it adopted
// included); whether it found any.
bool killChildren(pid_t self)
{
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0)
        return false;
    bool found = false;
    alignas(8) char buffer[4096];
    for (;;) {
        const long count = ::syscall(SYS_getdents64, proc, buffer, sizeof buffer);
        if (count <= 0)
            break;
        for (long offset = 0; offset < count;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            long pid = 0;
            if (parseNumber(entry->d_name, pid) && parentOf(entry->d_name) == self) {
                ::kill(pid_t(pid), SIGKILL);
                found = true;
            }
        }
    }
    ::close(proc);
    return found;
}

struct AgentExit {
    pid_t pid;
    int status = W_EXITCODE(255, 0); // for an agent whose end was never seen
    bool ended = false;

    void note(pid_t reaped, int waitStatus)
    {
        if (reaped == pid) {
            status = waitStatus;
            ended = true;
        }
    }
};

// Ends everything below the shepherd, a generation at a time: killing a
// child makes its children the shepherd's, and the next round ends those.
void endDescendants(pid_t self, AgentExit& agent)
{
    for (;;) {
        int status = 0;
        if (killChildren(self)) {
            const pid_t reaped = ::waitpid(-1, &status, 0);
            if (reaped < 0 && errno == ECHILD)
                return;
            agent.note(reaped, status);
            continue;
        }
        pid_t reaped;
        while ((reaped = ::waitpid(-1, &status, WNOHANG)) > 0)
            agent.note(reaped, status);
        if (reaped < 0 && errno == ECHILD)
            return;
    }
}

// Exits as the agent did: with its exit code, or ended by its signal.
[[noreturn]] void exitLike(int status)
{
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore); // a copy of the application is no core worth writing
        struct sigaction defaults = {};
        defaults.sa_handler = SIG_DFL;
        ::sigaction(signal, &defaults, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::kill(::getpid(), signal);
        ::_exit(128 + signal);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 255);
}

} // namespace

void run(const Plan& plan)
{
    // Signals wait until asked for: the stop request is passed on to the
    // agent, and only the runner's own request ends everything early.
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &defaults, nullptr); // an ignored SIGCHLD would reap for us
    ::setpgid(0, 0);
    if (::prctl(PR_SET_CHILD_SUBREAPER, 1) != 0)
        reportAndExit(plan.report, errno);

    AgentExit agent{::fork()};
    if (agent.pid < 0)
        reportAndExit(plan.report, errno);
    if (agent.pid == 0)
        startAgent(plan);
    // The shepherd holds nothing open: the run's output ends when the last
    // process writing to it does.
    closeFrom(0);

    const pid_t self = ::getpid();
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGCHLD);
    sigaddset(&wanted, SIGTERM);
    sigaddset(&wanted, endEverythingSignal);
    while (!agent.ended) {
        int status = 0;
        pid_t reaped;
        while ((reaped = ::waitpid(-1, &status, WNOHANG)) > 0)
            agent.note(reaped, status);
        if (agent.ended || (reaped < 0 && errno == ECHILD))
            break;
        const int signal = ::sigwaitinfo(&wanted, nullptr);
        if (signal == SIGTERM)
            ::kill(agent.pid, SIGTERM); // also when it left the run's process group
        else if (signal == endEverythingSignal)
            break;
    }
    endDescendants(self, agent);
    exitLike(agent.status);
}

} // namespace QSAgentsCLI::RunShepherd
