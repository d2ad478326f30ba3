// What the two command-line providers share: finding the program, refusing
// unusable models, and ending every run, however the agent behaves.
#include "agents_cli/claude_code_provider.h"
#include "agents_cli/codex_provider.h"
#include "agents/connection_tester.h"
#include "agents_cli/process_runner.h"
#include "tests/agents_cli/fake_tool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

using namespace QSAgentsCLI;
using QSAgents::AgentProviderPtr;
using QSAgents::AgentRequest;
using QSCore::CancelSource;
using QSAgents::ProviderAvailability;
using TestSupport::describe;
using TestSupport::FakeTool;

namespace {

struct Agent {
    const char* name;
    const char* program;
    QString title;
    QSCore::AIProvider provider;
    QByteArray answer; // a usable answer in the agent's output format
    // Builds the provider under test, so each test runs unchanged against both agents.
    AgentProviderPtr (*make)(const QSCore::AIConnection&, PathSource, const CLIProviderOptions&);
};

// Each entry pairs an agent with its provider kind and a minimal answer. For Claude Code that is
// its result object; for Codex it is a completed agent-message line whose text is the JSON answer.
const Agent agents[] = {
    {"ClaudeCode", "claude", QStringLiteral("Claude Code"), QSCore::AIProvider::anthropic, R"({"structured_output":{"ok":true}})",
     [](const QSCore::AIConnection& c, PathSource s, const CLIProviderOptions& o) -> AgentProviderPtr {
         return std::make_shared<ClaudeCodeProvider>(c, s, o);
     }},
    {"Codex", "codex", QStringLiteral("Codex"), QSCore::AIProvider::openAI,
     R"({"type":"item.completed","item":{"type":"agent_message","text":"{\"ok\":true}"}})" "\n",
     [](const QSCore::AIConnection& c, PathSource s, const CLIProviderOptions& o) -> AgentProviderPtr {
         return std::make_shared<CodexProvider>(c, s, o);
     }},
};

// A fake agent of the kind and a folder for its run folders.
struct FakeAgent {
    // agent is held by reference, so the Agent passed in must outlive this object, and the fake
    // takes its program name from it.
    explicit FakeAgent(const Agent& agent) : agent(agent), tool(QString::fromLatin1(agent.program)) {}

    AgentProviderPtr provider(const QString& executablePath, PathSource source = PathSource::stored, const QString& model = {}) const
    {
        QSCore::AIConnection connection = QSCore::AIConnection::defaults({agent.provider, QSCore::ConnectionMode::plan});
        connection.executablePath = executablePath;
        connection.model = model;
        return agent.make(connection, source, options);
    }
    AgentProviderPtr provider() const { return provider(tool.path()); }
    bool runFoldersAreGone() const { return QDir(runs.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

    const Agent& agent;
    FakeTool tool;
    QTemporaryDir runs;
    // Declared after tool and runs, so both exist when this initializer uses them.
    CLIProviderOptions options = TestSupport::providerOptions(tool, runs.path());
};

AgentRequest request()
{
    return {.system = QStringLiteral("S"), .prompt = QStringLiteral("P"), .schema = QStringLiteral("{}")};
}

class CommandLineProvider : public testing::TestWithParam<Agent> {};

TEST_P(CommandLineProvider, ProgramThatIsNotThereOrNotUsableIsNotInstalled)
{
    FakeAgent setup(GetParam());
    const QString title = setup.agent.title;
    const QString plain = setup.tool.folder() + QStringLiteral("/plain");
    QFile(plain).open(QIODevice::WriteOnly);
    const QString relative = QDir::current().relativeFilePath(setup.tool.path());
    ASSERT_FALSE(relative.startsWith(QLatin1Char('/')));

    // The program can't be taken from any of these four paths: a missing file, an empty file that
    // may not be run, a folder, and a relative path given as stored. Each gets the not-installed
    // answer from both availability and run.
    for (const QString& path : {setup.tool.folder() + QStringLiteral("/missing"), plain, setup.tool.folder(), relative}) {
        const AgentProviderPtr provider = setup.provider(path);
        EXPECT_EQ(provider->availability({}), ProviderAvailability::unavailable(title + QStringLiteral(" isn't installed")));
        EXPECT_EQ(describe(provider->run(request(), {})), QStringLiteral("notConfigured: ") + title + QStringLiteral(" isn't installed."));
        // Claude Code's aliases need no program; Codex asks its program.
        EXPECT_EQ(provider->availableModels({}).isEmpty(), setup.agent.provider == QSCore::AIProvider::openAI);
    }
    // No path started the fake, so every refusal happens before anything runs.
    EXPECT_EQ(setup.tool.runs(), 0);
}

TEST_P(CommandLineProvider, PathTheUserGaveMayBeRelative)
{
    FakeAgent setup(GetParam());
    setup.tool.answer(setup.agent.answer);
    const QString relative = QDir::current().relativeFilePath(setup.tool.path());
    // A relative path typed by the user resolves against the current folder, whereas the same path
    // stored is refused.
    EXPECT_TRUE(describe(setup.provider(relative, PathSource::user)->run(request(), {})).startsWith(QStringLiteral("value {\"ok\":true}")));
    EXPECT_EQ(setup.tool.runs(), 1);
}

TEST_P(CommandLineProvider, ModelThatCouldBeReadAsAnOptionNeverReachesTheCommandLine)
{
    FakeAgent setup(GetParam());
    // Each name either starts with a dash or holds a control character, and each is refused with
    // notConfigured before the program starts, as the zero run count shows.
    for (const QString& model : {QStringLiteral("--dangerously-skip-permissions"), QStringLiteral("-m"), QStringLiteral("gpt\n--x")}) {
        EXPECT_EQ(describe(setup.provider(setup.tool.path(), PathSource::stored, model)->run(request(), {})),
                  QStringLiteral("notConfigured: The model name can't start with \"-\" or hold a line break or another control "
                                 "character. Choose another model in AI settings."));
    }
    EXPECT_EQ(setup.tool.runs(), 0);
}

TEST_P(CommandLineProvider, ProgramThatCannotStartGivesTheSystemsReason)
{
    FakeAgent setup(GetParam());
    QFile script(setup.tool.path());
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An interpreter line that names a missing interpreter makes the start fail, so the system's
    // reason ends up in the run's failure text.
    script.write("#!/nonexistent/interpreter\n");
    script.close();

    EXPECT_EQ(describe(setup.provider()->run(request(), {})),
              QStringLiteral("failed: ") + setup.tool.path() + QStringLiteral(" couldn't be started: No such file or directory."));
    EXPECT_TRUE(setup.runFoldersAreGone());
    // The status query meets the same start failure and reports that the agent didn't respond.
    EXPECT_EQ(setup.provider()->availability({}), ProviderAvailability::unavailable(setup.agent.title + QStringLiteral(" didn't respond")));
}

TEST_P(CommandLineProvider, AgentSeesOnlyTheFixedEnvironment)
{
    FakeAgent setup(GetParam());
    setup.tool.answer(setup.agent.answer);
    // The variable is set in this process only around the run. The agent's environment must still
    // equal the fixed one built for the fake's home folder, so nothing is inherited from the
    // parent.
    qputenv("OPENAI_API_KEY", "sk-secret");
    setup.provider()->run(request(), {});
    qunsetenv("OPENAI_API_KEY");
    EXPECT_EQ(setup.tool.environment(), ProcessRunner::environment(setup.tool.home()));
}

// How an agent misbehaves, and what the job then ends with.
struct Stop {
    const char* name;
    QByteArray commands; // "@" stands for printing a usable answer
    // The job timeout in seconds, and the most output bytes allowed.
    double jobTimeout;
    qsizetype outputLimit;
    QString ending; // "%1" stands for the agent's title; empty: the answer
};

// The first three cases stop at the job timeout even when a full answer was printed, TERM is
// ignored, or a helper keeps the output open. Endless output stops at the 100000-byte output
// limit. In the last case, a helper that still holds the output after a normal exit doesn't keep
// the answer from being read. 1 << 20 is a 1048576-byte limit that these cases never reach.
const Stop stops[] = {
    {"TimeOutAfterACompleteAnswer", "@exec /bin/sleep 1000", 0.3, 1 << 20, QStringLiteral("failed: %1 took too long and was stopped.")},
    {"TimeOutIgnoringTheStopRequest", "trap '' TERM\n@/bin/sleep 1000", 0.3, 1 << 20,
     QStringLiteral("failed: %1 took too long and was stopped.")},
    {"TimeOutWithAHelperHoldingTheOutput", FakeTool::stubbornHelper() + "exec /bin/sleep 1000", 0.3, 1 << 20,
     QStringLiteral("failed: %1 took too long and was stopped.")},
    {"EndlessOutput", "exec /usr/bin/yes", 60, 100000, QStringLiteral("failed: %1 wrote more output than expected and was stopped.")},
    {"HelperHoldingTheOutputAfterTheAnswer", FakeTool::stubbornHelper() + "@exit 0", 60, 1 << 20, QString()},
};

struct StopCase {
    Agent agent;
    Stop stop;
};

class CommandLineJobEnds : public testing::TestWithParam<StopCase> {};

TEST_P(CommandLineJobEnds, WithTheRightSentenceAndNothingLeftBehind)
{
    const StopCase& c = GetParam();
    FakeAgent setup(c.agent);
    QByteArray commands = c.stop.commands;
    // Each @ becomes the step that prints this agent's usable answer.
    setup.tool.behave(commands.replace("@", setup.tool.printing(c.agent.answer)));
    setup.options.jobTimeout = c.stop.jobTimeout;
    setup.options.limits.outputLimit = c.stop.outputLimit;

    const QString result = describe(setup.provider()->run(request(), {}));

    if (c.stop.ending.isEmpty())
        EXPECT_TRUE(result.startsWith(QStringLiteral("value {\"ok\":true}"))) << result.toStdString();
    else
        EXPECT_EQ(result, c.stop.ending.arg(c.agent.title));
    EXPECT_TRUE(setup.runFoldersAreGone());
    // When the script started a helper, that helper must end as well, not only the agent.
    if (const auto helper = setup.tool.helper()) {
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !TestSupport::isRunning(*helper); }));
    }
}

// Crosses both agents with every stop, giving ten cases named agent then stop, such as
// CodexEndlessOutput.
std::vector<StopCase> stopCases()
{
    std::vector<StopCase> cases;
    for (const Agent& agent : agents)
        for (const Stop& stop : stops)
            cases.push_back({agent, stop});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(CommandLineProviders, CommandLineJobEnds, testing::ValuesIn(stopCases()),
                         [](const auto& info) { return std::string(info.param.agent.name) + info.param.stop.name; });

TEST_P(CommandLineProvider, CancellingAJobEndsTheAgentAndEverythingItStarted)
{
    FakeAgent setup(GetParam());
    setup.tool.behave(FakeTool::stubbornHelper() + "trap '' TERM\n/bin/sleep 1000");
    QSCore::CancelSource source;
    const AgentProviderPtr provider = setup.provider();
    // The job runs on another thread so this one can cancel it mid-run. The wait makes sure the
    // agent and its helper have started before cancelling.
    auto job = std::async(std::launch::async, [&] { return provider->run(request(), source.token()); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return setup.tool.hasStarted() && setup.tool.helper(); }));
    source.cancel();

    EXPECT_EQ(describe(job.get()), QStringLiteral("cancelled"));
    EXPECT_TRUE(setup.runFoldersAreGone());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !TestSupport::isRunning(*setup.tool.helper()); }));
}

TEST_P(CommandLineProvider, ConnectionTestsTimeLimitEndsAHangingAgent)
{
    FakeAgent setup(GetParam());
    setup.tool.behave(FakeTool::stubbornHelper() + "trap '' TERM\n/bin/sleep 1000");

    // The tester gets a limit of 1 and returns one row. That row's detail must be the time-out
    // text for that limit, and the helper and the run folder must be gone afterwards.
    const auto rows = QSAgents::ConnectionTester::run(*setup.provider(), 1, {});

    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows.first().passed);
    EXPECT_EQ(rows.first().detail, QSAgents::ConnectionTester::TimedOut::forLimit(1).description());
    EXPECT_TRUE(setup.runFoldersAreGone());
    ASSERT_TRUE(setup.tool.helper());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !TestSupport::isRunning(*setup.tool.helper()); }));
}

INSTANTIATE_TEST_SUITE_P(CommandLineProviders, CommandLineProvider, testing::ValuesIn(agents),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
