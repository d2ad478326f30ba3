#include "process_runner.h"

#include "agents/continuous_clock.h"
#include "agents_cli/run_shepherd.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QSAgentsCLI::ProcessRunner {

using QSAgents::AgentError;
using QSAgents::AgentResult;
using QSCore::CancelToken;
using Clock = QSAgents::ContinuousClock;

namespace {

constexpr auto startFailure = "%1 couldn't be started: %2.";
constexpr auto zeroCharacter = "an argument or setting holds a zero character";
constexpr auto programPath = "/usr/bin:/bin:/usr/sbin:/sbin:/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:";
constexpr qsizetype chunkSize = 64 * 1024;

QString systemMessage(int error)
{
    const char* text = strerrordesc_np(error);
    return text ? QString::fromUtf8(text) : QStringLiteral("error %1").arg(error);
}

AgentError cannotStart(const QString& executable, const QString& reason)
{
    return AgentError::failed(QString::fromLatin1(startFailure).arg(executable, reason));
}

// A file descriptor that closes itself.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// A pipe whose ends never leak into another child: both are close-on-exec,
// and neither takes the number of a standard stream, which the child's
// dup2 would otherwise leave close-on-exec.
bool makePipe(Descriptor& readEnd, Descriptor& writeEnd)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    for (int& fd : fds) {
        if (fd < 3) {
            const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
            const int error = errno;
            ::close(fd);
            if (moved < 0) {
                ::close(fds[0] == fd ? fds[1] : fds[0]);
                errno = error;
                return false;
            }
            fd = moved;
        }
    }
    readEnd.reset(fds[0]);
    writeEnd.reset(fds[1]);
    return true;
}

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void ignoreBrokenPipe()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

Clock::duration seconds(double value)
{
    using namespace std::chrono;
    if (!(value > 0))
        return Clock::duration::zero();
    // Beyond a century is as good as never, and keeps the arithmetic in range.
    return duration_cast<Clock::duration>(duration<double>(std::min(value, 3.2e9)));
}

// The C strings of a launch, made before the fork that uses them.
class CommandLine {
public:
    void add(const QByteArray& text) { m_texts.push_back(text); }
    bool holdsZero() const
    {
        return std::any_of(m_texts.begin(), m_texts.end(), [](const QByteArray& t) { return t.contains('\0'); });
    }
    std::vector<char*> pointers()
    {
        std::vector<char*> result;
        for (QByteArray& text : m_texts)
            result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

private:
    std::vector<QByteArray> m_texts;
};

// One started child and its pipes, from spawn to reaping.
class Child {
public:
    explicit Child(const ProcessLaunch& launch) : m_launch(launch) {}
    ~Child() { finish(); }

    std::optional<AgentError> start();
    AgentResult<ProcessResult> wait(const QSCore::CancelToken& cancel);

private:
    void requestStop(Clock::time_point now);
    void signalGroup(int signal);
    void endEverything();
    void readFrom(Descriptor& pipe, QByteArray& into);
    void writeInput();
    bool checkExited();
    void finish();

    const ProcessLaunch& m_launch;
    pid_t m_pid = -1;
    bool m_reaped = false;
    int m_waitStatus = 0;
    Descriptor m_input, m_output, m_error, m_exitWatch;
    qsizetype m_inputWritten = 0;

    bool m_exited = false;
    std::optional<Clock::time_point> m_stopRequested;
    bool m_killed = false;
    ProcessResult m_result;
};

std::optional<AgentError> Child::start()
{
    CommandLine arguments;
    arguments.add(QFile::encodeName(m_launch.executable));
    for (const QString& argument : m_launch.arguments)
        arguments.add(argument.toUtf8());
    CommandLine environment;
    for (auto it = m_launch.environment.begin(); it != m_launch.environment.end(); ++it)
        environment.add((it.key() + QLatin1Char('=') + it.value()).toUtf8());
    const QByteArray directory = QFile::encodeName(m_launch.directory);
    if (arguments.holdsZero() || environment.holdsZero() || directory.contains('\0'))
        return cannotStart(m_launch.executable, QString::fromLatin1(zeroCharacter));

    Descriptor inputRead, outputWrite, errorWrite, reportRead, reportWrite;
    if (!makePipe(inputRead, m_input) || !makePipe(m_output, outputWrite) || !makePipe(m_error, errorWrite)
        || !makePipe(reportRead, reportWrite))
        return cannotStart(m_launch.executable, systemMessage(errno));

    auto argv = arguments.pointers();
    auto envp = environment.pointers();
    const RunShepherd::Plan plan{argv.data(), envp.data(), directory.isEmpty() ? nullptr : directory.constData(),
                            inputRead.get(), outputWrite.get(), errorWrite.get(), reportWrite.get()};
    m_pid = ::fork();
    if (m_pid == 0)
        RunShepherd::run(plan);
    if (m_pid < 0) {
        const int error = errno;
        m_pid = -1;
        return cannotStart(m_launch.executable, systemMessage(error));
    }
    // Also here, so that the group exists before anything is sent to it.
    ::setpgid(m_pid, m_pid);
    inputRead.reset();
    outputWrite.reset();
    errorWrite.reset();
    reportWrite.reset();

    // The report pipe closes when the agent's program has started; before
    // that it carries the reason it could not.
    int failure = 0;
    ssize_t count;
    while ((count = ::read(reportRead.get(), &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    if (count == ssize_t(sizeof failure)) {
        finish();
        m_pid = -1;
        return cannotStart(m_launch.executable, systemMessage(failure));
    }

    // A descriptor that becomes readable when the child exits; none on old
    // kernels, where the loop looks every few milliseconds instead.
    m_exitWatch.reset(int(::syscall(SYS_pidfd_open, m_pid, 0)));
    setNonBlocking(m_input.get());
    setNonBlocking(m_output.get());
    setNonBlocking(m_error.get());
    if (!m_launch.input || m_launch.input->isEmpty())
        m_input.reset();
    return std::nullopt;
}

void Child::signalGroup(int signal)
{
    if (m_reaped)
        return; // its ids may belong to someone else by now
    // The shepherd is reaped only at the very end, so until then its process
    // group id cannot have been given to anyone else. The shepherd passes the
    // stop request on to an agent that moved itself out of the group.
    ::kill(-m_pid, signal);
    if (!m_exited)
        ::kill(m_pid, signal);
}

void Child::endEverything()
{
    if (!m_reaped && !m_exited)
        ::kill(m_pid, RunShepherd::endEverythingSignal);
}

void Child::requestStop(Clock::time_point now)
{
    if (m_stopRequested)
        return;
    m_stopRequested = now;
    signalGroup(SIGTERM);
}

void Child::readFrom(Descriptor& pipe, QByteArray& into)
{
    char buffer[chunkSize];
    const ssize_t count = ::read(pipe.get(), buffer, sizeof buffer);
    if (count < 0) {
        if (errno != EAGAIN && errno != EINTR)
            pipe.reset();
        return;
    }
    if (count == 0) {
        pipe.reset();
        return;
    }
    if (m_result.outputLimitReached)
        return; // keep draining so the child can act on its stop request
    if (into.size() + count > m_launch.limits.outputLimit) {
        m_result.outputLimitReached = true;
        requestStop(Clock::now());
        return;
    }
    into.append(buffer, count);
}

void Child::writeInput()
{
    const QByteArray& input = *m_launch.input;
    const qsizetype size = std::min(chunkSize, input.size() - m_inputWritten);
    const ssize_t count = ::write(m_input.get(), input.constData() + m_inputWritten, size_t(size));
    if (count < 0) {
        // A child that closed its input before reading all of it simply
        // does not get the rest.
        if (errno != EAGAIN && errno != EINTR)
            m_input.reset();
        return;
    }
    m_inputWritten += count;
    if (m_inputWritten >= input.size())
        m_input.reset();
}

bool Child::checkExited()
{
    siginfo_t info = {};
    // WNOWAIT leaves the child a zombie, which keeps its group id reserved.
    const int found = ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (found == 0 && info.si_pid == m_pid) {
        m_exited = true;
    } else if (found < 0 && errno == ECHILD) {
        // Someone else reaped it (a handler that waits for any child): it has
        // ended, and its status is lost.
        m_exited = true;
        m_reaped = true;
        m_waitStatus = W_EXITCODE(255, 0);
    }
    return m_exited;
}

AgentResult<ProcessResult> Child::wait(const QSCore::CancelToken& cancel)
{
    Descriptor wakeUp(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    // Declared after the event it writes to, so it is unregistered first.
    QSCore::CancelCallback onCancel(cancel, [fd = wakeUp.get()] {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
    });

    const Clock::time_point deadline = Clock::now() + seconds(m_launch.timeout);
    const Clock::duration grace = seconds(m_launch.limits.graceSeconds);
    std::optional<Clock::time_point> drainUntil;
    bool cancelled = false;

    for (;;) {
        const auto now = Clock::now();
        if (!cancelled && cancel.isCancelled()) {
            cancelled = true;
            requestStop(now);
        }
        if (!m_exited && !m_stopRequested && now >= deadline) {
            m_result.timedOut = true;
            requestStop(now);
        }
        if (!m_exited && m_stopRequested && !m_killed && now >= *m_stopRequested + grace) {
            endEverything();
            m_killed = true;
        }
        if (m_exited && !m_output.isOpen() && !m_error.isOpen())
            break;
        if (drainUntil && now >= *drainUntil)
            break;

        std::optional<Clock::time_point> next;
        auto consider = [&](Clock::time_point moment) { next = next ? std::min(*next, moment) : moment; };
        if (!m_exited && !m_stopRequested)
            consider(deadline);
        if (!m_exited && m_stopRequested && !m_killed)
            consider(*m_stopRequested + grace);
        if (drainUntil)
            consider(*drainUntil);
        // Wake at least once a second to read the continuous clock again, which
        // counts through a suspend that the poll timeout does not.
        qint64 waitMs = 1000;
        if (next) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
            waitMs = std::clamp<qint64>(left, 0, waitMs);
        }
        if (!m_exited && !m_exitWatch.isOpen())
            waitMs = std::min<qint64>(waitMs, 10);

        std::vector<pollfd> fds;
        auto watch = [&fds](const Descriptor& d, short events) {
            if (d.isOpen())
                fds.push_back({d.get(), events, 0});
        };
        watch(m_output, POLLIN);
        watch(m_error, POLLIN);
        watch(m_input, POLLOUT);
        if (!cancelled)
            watch(wakeUp, POLLIN);
        if (!m_exited)
            watch(m_exitWatch, POLLIN);
        const int ready = ::poll(fds.data(), nfds_t(fds.size()), int(waitMs));
        if (ready < 0 && errno != EINTR)
            ::usleep(1000); // nothing sensible to do but not spin

        for (const pollfd& p : fds) {
            if (p.revents == 0)
                continue;
            if (p.fd == m_output.get())
                readFrom(m_output, m_result.standardOutput);
            else if (p.fd == m_error.get())
                readFrom(m_error, m_result.standardError);
            else if (p.fd == m_input.get())
                p.revents & POLLOUT ? writeInput() : m_input.reset();
            else if (p.fd == wakeUp.get()) {
                cancelled = true;
                requestStop(Clock::now());
            }
        }
        if (!m_exited && checkExited()) {
            m_input.reset();
            drainUntil = Clock::now() + seconds(m_launch.limits.drainSeconds);
        }
    }

    finish();
    if (cancelled)
        return QSAgents::Cancelled{};
    if (WIFSIGNALED(m_waitStatus))
        m_result.status = WTERMSIG(m_waitStatus);
    else
        m_result.status = WEXITSTATUS(m_waitStatus);
    return std::move(m_result);
}

void Child::finish()
{
    m_input.reset();
    m_output.reset();
    m_error.reset();
    if (m_pid <= 0 || m_reaped)
        return;
    // Nothing of a finished run may outlive it: it would be working in a
    // folder that is about to be removed. The shepherd ends everything below
    // it before it exits.
    endEverything();
    while (::waitpid(m_pid, &m_waitStatus, 0) < 0 && errno == EINTR) {
    }
    m_reaped = true;
}

} // namespace

QMap<QString, QString> environment(const QString& home)
{
    QMap<QString, QString> result;
    result.insert(QStringLiteral("HOME"), home);
    result.insert(QStringLiteral("PATH"), QString::fromLatin1(programPath) + home + QStringLiteral("/.local/bin"));
    result.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    for (const char* name : {"USER", "LOGNAME", "TMPDIR"}) {
        if (qEnvironmentVariableIsSet(name))
            result.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    return result;
}

AgentResult<ProcessResult> run(const ProcessLaunch& launch, const QSCore::CancelToken& cancel)
{
    ignoreBrokenPipe();
    if (cancel.isCancelled())
        return QSAgents::Cancelled{};
    Child child(launch);
    if (auto error = child.start())
        return *std::move(error);
    return child.wait(cancel);
}

} // namespace QSAgentsCLI::ProcessRunner
