/*
 * Tests the process runner end to end with fake programs. It covers exit status and both outputs,
 * standard input, time-outs and the grace before a forced kill, output limits, start failures,
 * arguments passed without a shell, the fixed environment and working folder, inherited signals
 * and descriptors, cancellation, and ending every descendant of a run. Tests that cancel run the
 * runner on another thread through std::async. They wait, through the fake's record files, until
 * the script has reached its commands before cancelling.
 */
#include "agents_cli/process_runner.h"
#include "tests/agents_cli/fake_tool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <future>

using namespace QSAgentsCLI;
using QSCore::CancelSource;
using QSCore::CancelToken;
using TestSupport::FakeTool;

namespace {

// Short enough that a test whose child ignores the stop request still ends
// soon. Time-outs that a test expects the child to have printed something
// before are a second, ample time for a shell script to get that far.
const ProcessLimits quickLimits = {.graceSeconds = 0.2, .drainSeconds = 0.2};

// Every launch gets the fixed environment built for the fake's home, plus the quick limits;
// timeout is in seconds.
ProcessLaunch launchOf(const FakeTool& tool, double timeout = 60)
{
    return {
        .executable = tool.path(),
        .environment = ProcessRunner::environment(tool.home()),
        .timeout = timeout,
        .limits = quickLimits,
    };
}

struct RunCase {
    const char* name;
    QByteArray commands;
    std::optional<QByteArray> input;
    double timeout;
    qsizetype outputLimit;
    int status;
    QByteArray output;
    QByteArray error;
    bool timedOut;
    bool outputLimitReached;
};

QByteArray repeated(char c, qsizetype count)
{
    return QByteArray(count, c);
}

// About three megabytes of numbered lines, far more than a pipe buffers, so the runner has to keep
// writing input while it reads output, or both sides would block.
const QByteArray largeInput = [] {
    QByteArray bytes;
    for (int i = 0; bytes.size() < 3'000'000; ++i)
        bytes += QByteArray::number(i) + '\n';
    return bytes;
}();

// status is the exit code, or the number of the signal that ended the child: 9 for kill -9 and for
// the forced kill after the grace, 15 for the stop request at a time-out or output limit. Past the
// output limit, neither output is kept and only outputLimitReached is set. A helper holding
// standard output does not hold up the run.
const RunCase runCases[] = {
    {"ExitCodeAndBothOutputs", "printf out; printf err >&2; exit 3", std::nullopt, 60, 1 << 20, 3, "out", "err", false, false},
    {"NoInputIsEndOfInputAtOnce", "/bin/cat; printf done", std::nullopt, 60, 1 << 20, 0, "done", "", false, false},
    {"InputIsExactlyTheBytesGiven", "/bin/cat", QByteArray("a\0b\nc", 5), 60, 1 << 20, 0, QByteArray("a\0b\nc", 5), "", false, false},
    {"InputLargerThanAPipeIsEchoedWhole", "/bin/cat", largeInput, 60, 64 << 20, 0, largeInput, "", false, false},
    {"ChildClosingItsInputEarlyIsNoFailure", "exec 0<&-; printf ok", repeated('x', 2'000'000), 60, 1 << 20, 0, "ok", "", false, false},
    {"SignalThatEndedTheChildIsTheStatus", "printf before; kill -9 $$", std::nullopt, 60, 1 << 20, 9, "before", "", false, false},
    {"MegabytesOnBothOutputsAreKeptWhole",
     "/usr/bin/head -c 5000000 /dev/zero | /usr/bin/tr '\\0' a &\n"
     "/usr/bin/head -c 5000000 /dev/zero | /usr/bin/tr '\\0' b >&2 &\nwait",
     std::nullopt, 60, 64 << 20, 0, repeated('a', 5'000'000), repeated('b', 5'000'000), false, false},
    {"SleeperIsStoppedAtItsTimeOut", "printf early; /bin/sleep 1000", std::nullopt, 1, 1 << 20, 15, "early", "", true, false},
    {"ChildIgnoringTheStopRequestIsEndedAfterTheGrace",
     "trap '' TERM; printf early; /bin/sleep 1000", std::nullopt, 1, 1 << 20, 9, "early", "", true, false},
    {"ExitBeforeTheTimeOutIsNotTimedOut", "printf quick", std::nullopt, 60, 1 << 20, 0, "quick", "", false, false},
    {"HelperHoldingTheOutputDoesNotHoldTheRun",
     FakeTool::stubbornHelper() + "printf main", std::nullopt, 60, 1 << 20, 0, "main", "", false, false},
    {"OutputBeyondTheLimitStopsTheChild",
     "/usr/bin/head -c 100000 /dev/zero; /bin/sleep 1000", std::nullopt, 60, 1000, 15, "", "", false, true},
};

class RunnerRuns : public testing::TestWithParam<RunCase> {};

TEST_P(RunnerRuns, EndsWithTheChildsOutputAndStatus)
{
    const RunCase& c = GetParam();
    FakeTool tool;
    // false leaves standard input to the commands, such as cat, instead of the recording script.
    tool.behave(c.commands, false);
    ProcessLaunch launch = launchOf(tool, c.timeout);
    launch.input = c.input;
    launch.limits.outputLimit = c.outputLimit;

    const auto result = ProcessRunner::run(launch, {});

    ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
    EXPECT_EQ(result.value().status, c.status);
    // Sizes come first, so a mismatch on megabyte outputs reports lengths; the byte comparisons
    // then avoid printing whole buffers.
    EXPECT_EQ(result.value().standardOutput.size(), c.output.size());
    EXPECT_TRUE(result.value().standardOutput == c.output);
    EXPECT_TRUE(result.value().standardError == c.error);
    EXPECT_EQ(result.value().timedOut, c.timedOut);
    EXPECT_EQ(result.value().outputLimitReached, c.outputLimitReached);
}

INSTANTIATE_TEST_SUITE_P(ProcessRunner, RunnerRuns, testing::ValuesIn(runCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case fails with a failed error naming the program and the system's reason, including a
// script whose interpreter is missing and a working folder that does not exist.
TEST(ProcessRunner, ProgramsThatCannotStartGiveTheSystemsReason)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    const QString notExecutable = dir.filePath(QStringLiteral("plain"));
    // Created empty and without execute permission.
    QFile(notExecutable).open(QIODevice::WriteOnly);
    const QString badInterpreter = dir.filePath(QStringLiteral("script"));
    {
        QFile file(badInterpreter);
        file.open(QIODevice::WriteOnly);
        file.write("#!/nonexistent/shell\n");
        // Executable, but its interpreter line names a program that does not exist.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    FakeTool tool;
    struct Case {
        QString executable;
        QString directory;
        QString reason;
    } const cases[] = {
        {missing, {}, QStringLiteral("No such file or directory")},
        {notExecutable, {}, QStringLiteral("Permission denied")},
        {badInterpreter, {}, QStringLiteral("No such file or directory")},
        {tool.path(), dir.filePath(QStringLiteral("no-folder")), QStringLiteral("No such file or directory")},
    };
    for (const Case& c : cases) {
        const auto result =
            ProcessRunner::run({.executable = c.executable, .directory = c.directory, .timeout = 60, .limits = quickLimits}, {});
        ASSERT_TRUE(result.hasError()) << c.executable.toStdString();
        EXPECT_EQ(result.error().kind(), QSAgents::AgentError::Kind::failed);
        EXPECT_EQ(result.error().description(), c.executable + QStringLiteral(" couldn't be started: ") + c.reason + u'.');
    }
    // Not even the fake with a missing working folder got as far as its script.
    EXPECT_EQ(tool.runs(), 0);
}

// Spaces, $, backticks, globs, a leading dash, line breaks, quotes, non-ASCII text and an empty
// argument all arrive exactly as given, so no shell parsed them.
TEST(ProcessRunner, ArgumentsReachTheProgramUnchangedWithoutAShell)
{
    FakeTool tool;
    const QStringList arguments = {
        QStringLiteral("plain"), QString(), QStringLiteral("two words"), QStringLiteral("$HOME `id` *"),
        QStringLiteral("-x"), QStringLiteral("line\nbreak"), QStringLiteral("quote\" and '"), QStringLiteral("Grüße ✓"),
    };
    ProcessLaunch launch = launchOf(tool);
    launch.arguments = arguments;

    ASSERT_TRUE(ProcessRunner::run(launch, {}).hasValue());
    EXPECT_EQ(tool.arguments(), arguments);
}

// A process argument can't carry a zero character, so the runner refuses before starting anything.
TEST(ProcessRunner, ArgumentWithAZeroCharacterIsRefused)
{
    FakeTool tool;
    ProcessLaunch launch = launchOf(tool);
    launch.arguments = {QStringLiteral("a") + QChar(0) + QStringLiteral("b")};

    const auto result = ProcessRunner::run(launch, {});
    ASSERT_TRUE(result.hasError());
    EXPECT_EQ(result.error().description(),
              tool.path() + QStringLiteral(" couldn't be started: an argument or setting holds a zero character."));
    EXPECT_EQ(tool.runs(), 0);
}

TEST(ProcessRunner, ChildSeesExactlyTheGivenEnvironmentAndWorkingFolder)
{
    FakeTool tool;
    QTemporaryDir workingFolder;
    ProcessLaunch launch = launchOf(tool);
    launch.directory = workingFolder.path();

    ASSERT_TRUE(ProcessRunner::run(launch, {}).hasValue());
    // Exact equality: the child sees only the variables the runner built, and the working folder
    // it records is the resolved path.
    EXPECT_EQ(tool.environment(), launch.environment);
    EXPECT_EQ(tool.workingDirectory(), QDir(workingFolder.path()).canonicalPath());
}

TEST(ProcessRunner, WithoutAWorkingFolderTheChildStartsInTheApplicationsOwn)
{
    FakeTool tool;
    ASSERT_TRUE(ProcessRunner::run(launchOf(tool), {}).hasValue());
    EXPECT_EQ(tool.workingDirectory(), QDir::current().canonicalPath());
}

// Unlisted variables, such as the proxy and key set here, are left out. HOME comes from the
// argument and PATH from fixed folders plus the home's .local/bin. USER, LOGNAME and TMPDIR are
// copied only while set in the application.
TEST(ProcessRunner, EnvironmentHoldsOnlyTheFixedVariables)
{
    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"USER", "LOGNAME", "TMPDIR"})
        saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    qputenv("HTTPS_PROXY", "http://proxy.example");
    qputenv("ANTHROPIC_API_KEY", "secret");

    struct Case {
        std::optional<QByteArray> user, logname, tmpdir;
    } const cases[] = {{"ann", "ann", "/tmp/ann"}, {std::nullopt, std::nullopt, std::nullopt}, {"bob", std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        QMap<QString, QString> expected = {
            {QStringLiteral("HOME"), QStringLiteral("/home/ann")},
            {QStringLiteral("PATH"),
             QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin:/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:/home/ann/.local/bin")},
            {QStringLiteral("LANG"), QStringLiteral("C.UTF-8")},
        };
        const std::pair<const char*, std::optional<QByteArray>> values[] = {{"USER", c.user}, {"LOGNAME", c.logname}, {"TMPDIR", c.tmpdir}};
        for (const auto& [name, value] : values) {
            if (value) {
                qputenv(name, *value);
                expected.insert(QString::fromLatin1(name), QString::fromUtf8(*value));
            } else {
                qunsetenv(name);
            }
        }
        EXPECT_EQ(ProcessRunner::environment(QStringLiteral("/home/ann")), expected);
    }

    qunsetenv("HTTPS_PROXY");
    qunsetenv("ANTHROPIC_API_KEY");
    // Puts the three saved variables back as they were before the test.
    for (const Saved& s : saved)
        s.set ? void(qputenv(s.name, s.value)) : void(qunsetenv(s.name));
}

// Reads the child's ignored-signal mask from /proc, a hexadecimal bit set in which signal n is bit
// n-1, and requires the SIGPIPE bit to be clear.
TEST(ProcessRunner, ChildDoesNotInheritTheIgnoredBrokenPipeSignal)
{
    FakeTool tool;
    tool.behave("/bin/grep SigIgn /proc/$$/status");
    const auto result = ProcessRunner::run(launchOf(tool), {});
    ASSERT_TRUE(result.hasValue());

    const QString line = result.value().outputText().trimmed();
    ASSERT_TRUE(line.startsWith(QStringLiteral("SigIgn:"))) << line.toStdString();
    bool ok = false;
    const qulonglong ignored = line.section(u'\t', 1).toULongLong(&ok, 16);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u);
}

TEST(ProcessRunner, DescriptorsOfTheApplicationDoNotReachTheChild)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("open-without-cloexec"));
    QFile(marker).open(QIODevice::WriteOnly);
    // Opened without close-on-exec, so only the runner can keep it from the child, whose script
    // lists its open descriptors.
    const int fd = ::open(QFile::encodeName(marker).constData(), O_RDONLY); // deliberately inheritable
    ASSERT_GE(fd, 0);
    FakeTool tool;
    tool.behave("/bin/ls -l /proc/$$/fd/");

    const auto result = ProcessRunner::run(launchOf(tool), {});
    ::close(fd);
    ASSERT_TRUE(result.hasValue());
    EXPECT_FALSE(result.value().outputText().contains(QStringLiteral("open-without-cloexec")));
}

// Cancelled before the call, the run returns cancelled and the script never runs.
TEST(ProcessRunner, AlreadyCancelledRunStartsNothing)
{
    FakeTool tool;
    QSCore::CancelSource source;
    source.cancel();
    EXPECT_TRUE(ProcessRunner::run(launchOf(tool), source.token()).isCancelled());
    EXPECT_EQ(tool.runs(), 0);
}

// The run's ending, from the outside: how the test ends it, and whether the
// result is the cancellation or the time-out.
struct GroupCase {
    const char* name;
    bool cancel; // otherwise the time-out ends it
};

class RunnerEndsTheGroup : public testing::TestWithParam<GroupCase> {};

// The script and its helper both ignore SIGTERM, so only a forced kill ends them. The helper must
// end whether the run is cancelled or times out; a time-out reports SIGKILL as the status.
TEST_P(RunnerEndsTheGroup, NothingOfTheRunIsLeftRunning)
{
    FakeTool tool;
    tool.behave(FakeTool::stubbornHelper() + "trap '' TERM\n/bin/sleep 1000");
    QSCore::CancelSource source;
    const bool cancel = GetParam().cancel;
    // 60 seconds when cancelling, so the cancellation ends the run; 1 second otherwise, so the
    // time-out does.
    auto running = std::async(std::launch::async, [&] { return ProcessRunner::run(launchOf(tool, cancel ? 60 : 1), source.token()); });
    if (cancel) {
        // Cancels only once the helper is recorded, so the cancellation can't come before the
        // helper exists.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return tool.hasStarted() && tool.helper(); }));
        source.cancel();
    }
    const auto result = running.get();

    if (cancel) {
        EXPECT_TRUE(result.isCancelled());
    } else {
        ASSERT_TRUE(result.hasValue());
        EXPECT_TRUE(result.value().timedOut);
        EXPECT_EQ(result.value().status, SIGKILL);
    }
    ASSERT_TRUE(tool.helper());
    // Polled, since the helper may finish ending a little after run returns.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !TestSupport::isRunning(*tool.helper()); }));
}

INSTANTIATE_TEST_SUITE_P(ProcessRunner, RunnerEndsTheGroup, testing::Values(GroupCase{"Cancel", true}, GroupCase{"TimeOut", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The helper has closed its outputs and the script exits at once; the runner still ends the helper
// it left in the process group.
TEST(ProcessRunner, HelperLeftBehindInTheGroupIsEndedWithTheRun)
{
    FakeTool tool;
    tool.behave("(trap '' TERM; exec /bin/sleep 1000 >/dev/null 2>&1) &\necho $! > \"$REC/helper\"\nexit 0");
    ASSERT_TRUE(ProcessRunner::run(launchOf(tool), {}).hasValue());
    ASSERT_TRUE(tool.helper());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !TestSupport::isRunning(*tool.helper()); }));
}

// A helper moved to its own session still holds standard output, yet the run ends with just "main"
// and no time-out.
TEST(ProcessRunner, HelperThatLeftTheGroupCannotHoldTheRun)
{
    FakeTool tool;
    tool.behave("/usr/bin/setsid /bin/sleep 1000 &\necho $! > \"$REC/helper\"\nprintf main");
    const auto result = ProcessRunner::run(launchOf(tool), {});
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value().standardOutput, "main");
    EXPECT_FALSE(result.value().timedOut);
}

// Descendants that leave the run's process group, and even its session, end
// with the run all the same, however the run ends.
struct EscapeCase {
    const char* name;
    QByteArray commands;
    bool cancel;
};

// A helper that moves into a session of its own, ignores the stop request,
// and only then records its id; the script waits for that record, so the
// helper has surely left the run's group before the script goes on.
const QByteArray escapee =
    "/usr/bin/setsid /bin/sh -c 'trap \"\" TERM; echo $$ > \"$1.new\"; /bin/mv \"$1.new\" \"$1\"; exec /bin/sleep 1000' "
    "escapee \"$REC/helper\" </dev/null >/dev/null 2>&1 &";
// Waits in steps of 10 ms until the helper's id exists. The escapee writes it to a .new file and
// renames it, so the script never reads a partial id.
const QByteArray untilRecorded = "\nwhile [ ! -e \"$REC/helper\" ]; do /bin/sleep 0.01; done\n";

// The second case wraps the escapee in a subshell that exits at once, so the helper's parent is
// gone long before the run ends.
const EscapeCase escapeCases[] = {
    {"NewSessionOfAFinishedRun", escapee + untilRecorded + "printf main", false},
    {"DaemonWhoseParentAlreadyExited", "(" + escapee + ")" + untilRecorded + "printf main", false},
    {"NewSessionOfACancelledRunThatIgnoresTheStopRequest", escapee + untilRecorded + "trap '' TERM\n/bin/sleep 1000", true},
};

class RunnerEndsEveryDescendant : public testing::TestWithParam<EscapeCase> {};

TEST_P(RunnerEndsEveryDescendant, EvenOneInASessionOfItsOwn)
{
    const EscapeCase& c = GetParam();
    FakeTool tool;
    tool.behave(c.commands);
    CancelSource source;
    auto running = std::async(std::launch::async, [&] { return ProcessRunner::run(launchOf(tool), source.token()); });
    if (c.cancel) {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return tool.hasStarted() && tool.helper(); }));
        source.cancel();
    }
    const auto result = running.get();

    // A finished run still reports "main" and status 0; a cancelled one reports only that it was
    // cancelled.
    EXPECT_EQ(result.isCancelled(), c.cancel);
    if (!c.cancel) {
        ASSERT_TRUE(result.hasValue());
        EXPECT_EQ(result.value().standardOutput, "main");
        EXPECT_EQ(result.value().status, 0);
    }
    ASSERT_TRUE(tool.helper());
    // Ended by the time the run returns; nothing to wait for.
    EXPECT_FALSE(TestSupport::isRunning(*tool.helper()));
}

INSTANTIATE_TEST_SUITE_P(ProcessRunner, RunnerEndsEveryDescendant, testing::ValuesIn(escapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each invalid byte becomes U+FFFD: two stray bytes give two, and a lone lead byte at the end
// gives one.
TEST(ProcessRunner, OutputTextsReplaceInvalidBytes)
{
    const ProcessResult result{.standardOutput = "ok \xff\xfe end", .standardError = "\xc3"};
    EXPECT_EQ(result.outputText(), QStringLiteral("ok \uFFFD\uFFFD end"));
    EXPECT_EQ(result.errorText(), QStringLiteral("\uFFFD"));
}

} // namespace
