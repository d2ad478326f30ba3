/*
 * Drives the Claude Code provider against a fake claude program and checks what it runs and how it
 * reads the answers. The Claude helper bundles the fake program, a temporary root for run folders
 * and the options that point the provider at both. Each test builds a fresh helper and scripts the
 * fake's output, error and exit status. It then calls availability, availableModels or run, and
 * compares the recorded arguments, standard input and working folder with what is expected. The
 * parameter tables cover the sign-in query, how a job is passed on the command line, and how
 * single and streamed results are read.
 */
#include "agents_cli/claude_code_provider.h"
#include "tests/agents_cli/fake_tool.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QSAgentsCLI;
using QSAgents::AgentImage;
using QSAgents::AgentRequest;
using QSAgents::ModelOption;
using QSAgents::ProviderAvailability;
using TestSupport::describe;
using TestSupport::FakeTool;

namespace {

// A fake Claude Code, a folder for run folders, and the provider that runs it.
struct Claude {
    FakeTool tool{QStringLiteral("claude")};
    QTemporaryDir runs;
    // Declared after tool and runs, so both exist when this initializer reads them. The root is
    // passed in canonical form, matching the canonical prefix that the run-folder test compares
    // the agent's working folder against.
    CLIProviderOptions options = TestSupport::providerOptions(tool, QDir(runs.path()).canonicalPath());

    // Each call builds a new provider from the Anthropic plan defaults, with the fake's path taken
    // as stored. An empty model replaces whatever model the defaults carry, so no --model argument
    // is expected for it.
    ClaudeCodeProvider provider(const QString& model = {}) const
    {
        QSCore::AIConnection connection = QSCore::AIConnection::defaults({QSCore::AIProvider::anthropic, QSCore::ConnectionMode::plan});
        connection.model = model;
        connection.executablePath = tool.path();
        return ClaudeCodeProvider(connection, PathSource::stored, options);
    }
    // True only when the root holds no entries at all, hidden ones included, which shows that
    // every run folder was deleted after the job.
    bool runFoldersAreGone() const { return QDir(runs.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
};

// The prompt holds quotes and a non-ASCII character, so the standard-input check shows it arrives
// as plain UTF-8 without escaping.
AgentRequest textRequest()
{
    return {.system = QStringLiteral("Be brief.\nAnswer in JSON."),
            .prompt = QStringLiteral("Find growth ideas for \"Notes\" ✓"),
            .schemaName = QStringLiteral("ideas"),
            .schema = QStringLiteral(R"({"type":"object","properties":{"ideas":{"type":"array"}}})")};
}

// Two pictures with distinct bytes and media types, used to check that each is sent in order with
// its own type.
const AgentImage png = {QByteArray("\x89PNG\r\n\x1a\n-picture-", 17), QStringLiteral("image/png")};
const AgentImage jpeg = {QByteArray("\xff\xd8\xff-jpeg-"), QStringLiteral("image/jpeg")};

// One result object that uses every field the provider reads: an answer with its keys out of
// order, token counts in usage, and two models in modelUsage.
const QByteArray goodResult =
    R"({"type":"result","is_error":false,"result":"free text","structured_output":{"b":1,"a":[true,null]},)"
    R"("usage":{"input_tokens":10,"cache_creation_input_tokens":5,"cache_read_input_tokens":20,"output_tokens":7},)"
    R"("modelUsage":{"claude-haiku":{"outputTokens":7},"claude-sonnet":{"outputTokens":9}}})";
// The answer is written back with its keys sorted. Sonnet is named because its 9 output tokens
// beat haiku's 7. The input count is 35, that is 10 + 5 + 20 from the plain, cache-creation and
// cache-read counts, and the output count of 7 comes from usage, not modelUsage.
const QString goodAnswer = QStringLiteral(R"(value {"a":[true,null],"b":1} | claude-sonnet | 35 | 7 | reported)");

// --- Sign-in query ---------------------------------------------------------

struct SignInCase {
    const char* name;
    QByteArray commands; // after recording; "@" stands for printing `output`
    QByteArray output;
    double timeout;
    bool ready;
    const char* text;
};

// The status query trusts only a JSON object whose loggedIn is the boolean true, and its exit
// status is ignored. A loggedIn that is false, text or absent means signed out. Output that is no
// JSON object, or no output before the timeout, means the program didn't respond. An answer
// printed before the timeout counts even if the program keeps running.
const SignInCase signInCases[] = {
    {"SignedInDespiteAFailingExit", "@exit 1", R"({"loggedIn":true,"authMethod":"claude.ai"})", 60, true, "Signed in"},
    {"SignedOut", "@", R"({"loggedIn":false})", 60, false, "Run claude auth login in Terminal"},
    {"SignedInAsTextIsNotSignedIn", "@", R"({"loggedIn":"true"})", 60, false, "Run claude auth login in Terminal"},
    {"NoSignInKey", "@", "{}", 60, false, "Run claude auth login in Terminal"},
    {"JsonThatIsNoObject", "@", "true", 60, false, "Claude Code didn't respond"},
    {"NoJson", "@", "Logged in as ann", 60, false, "Claude Code didn't respond"},
    {"SilentUntilTheTimeOut", "exec /bin/sleep 1000", {}, 0.3, false, "Claude Code didn't respond"},
    {"AnswerBeforeTheTimeOutCounts", "@exec /bin/sleep 1000", R"({"loggedIn":true})", 1, true, "Signed in"},
};

class ClaudeSignIn : public testing::TestWithParam<SignInCase> {};

TEST_P(ClaudeSignIn, IsReadFromTheStatusAnswer)
{
    const SignInCase& c = GetParam();
    Claude claude;
    QByteArray commands = c.commands;
    // Each @ becomes the shell step that prints the case's output, so "@exit 1" prints the JSON
    // and then fails. The copy is edited, so the table stays unchanged.
    claude.tool.behave(commands.replace("@", claude.tool.printing(c.output)));
    claude.options.queryTimeout = c.timeout;

    const ProviderAvailability availability = claude.provider().availability({});

    EXPECT_EQ(availability.isReady(), c.ready);
    EXPECT_EQ(availability.description(), QString::fromUtf8(c.text));
    // The query is exactly "auth status", gets nothing on standard input, and runs in the
    // application's current folder rather than in a run folder.
    EXPECT_EQ(claude.tool.arguments(), QStringList({QStringLiteral("auth"), QStringLiteral("status")}));
    EXPECT_EQ(claude.tool.input(), QByteArray());
    EXPECT_EQ(claude.tool.workingDirectory(), QDir::current().canonicalPath());
}

INSTANTIATE_TEST_SUITE_P(ClaudeCodeProvider, ClaudeSignIn, testing::ValuesIn(signInCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClaudeCodeProvider, IsFoundInTheUsualPlacesOfTheHomeFolder)
{
    for (const char* place : {".local/bin/claude", ".claude/local/claude", ".npm-global/bin/claude"}) {
        Claude claude;
        claude.tool.answer(R"({"loggedIn":true})");
        claude.tool.installInHome(QString::fromLatin1(place));
        // This connection gets no executable path, unlike Claude::provider, so only the
        // home-folder search can find the program. One run shows the status query was made once
        // with the program found there.
        QSCore::AIConnection connection = QSCore::AIConnection::defaults({QSCore::AIProvider::anthropic, QSCore::ConnectionMode::plan});
        const ClaudeCodeProvider provider(connection, PathSource::stored, claude.options);

        EXPECT_EQ(provider.availability({}), ProviderAvailability::ready(QStringLiteral("Signed in"))) << place;
        EXPECT_EQ(claude.tool.runs(), 1);
    }
}

TEST(ClaudeCodeProvider, OffersTheFourModelAliasesWithoutRunningAnything)
{
    Claude claude;
    const QList<ModelOption> expected = {
        {QStringLiteral("fable"), QStringLiteral("Claude Fable (latest)")},
        {QStringLiteral("opus"), QStringLiteral("Claude Opus (latest)")},
        {QStringLiteral("sonnet"), QStringLiteral("Claude Sonnet (latest)")},
        {QStringLiteral("haiku"), QStringLiteral("Claude Haiku (latest)")},
    };
    // The aliases are a fixed list in this order, and zero runs shows the fake was never started
    // to produce them.
    EXPECT_EQ(claude.provider().availableModels({}), expected);
    EXPECT_EQ(claude.tool.runs(), 0);
}

// --- How a job is passed ---------------------------------------------------

struct JobCase {
    const char* name;
    bool webAccess;
    QList<AgentImage> images;
    QString model;
    QString system;
    QStringList tail; // the arguments after the fifteen fixed ones
};

// Optional arguments always follow the fifteen fixed ones in this order: --allowedTools when web
// access is on, the stream-json input flags when there are pictures, then --model when a model is
// set. The model is passed as given, even a lone space, and an empty system text still fills its
// --system-prompt slot.
const JobCase jobCases[] = {
    {"TextOnly", false, {}, QString(), QStringLiteral("Be brief."), {}},
    {"EmptySystemTextIsStillPassed", false, {}, QString(), QString(), {}},
    {"WebAccessAllowsTheWebTools", true, {}, QString(), QStringLiteral("S"), {"--allowedTools", "WebSearch,WebFetch"}},
    {"PictureSwitchesToTheStreamFormat", false, {png}, QString(), QStringLiteral("S"), {"--input-format", "stream-json", "--verbose"}},
    {"ModelIsPassedUntrimmed", false, {}, QStringLiteral(" "), QStringLiteral("S"), {"--model", " "}},
    {"EverythingInItsOrder",
     true,
     {png, jpeg},
     QStringLiteral("opus"),
     QStringLiteral("S"),
     {"--allowedTools", "WebSearch,WebFetch", "--input-format", "stream-json", "--verbose", "--model", "opus"}},
};

class ClaudeJob : public testing::TestWithParam<JobCase> {};

TEST_P(ClaudeJob, PassesInstructionsAsArgumentsAndThePromptOnStandardInput)
{
    const JobCase& c = GetParam();
    Claude claude;
    const bool pictures = !c.images.isEmpty();
    // With pictures the fake answers in stream form, with a system event line before the result
    // line and each line ending in a newline. Otherwise it prints the single result object.
    claude.tool.answer(pictures ? QByteArray("{\"type\":\"system\"}\n") + goodResult + '\n' : goodResult);
    AgentRequest request = textRequest();
    request.system = c.system;
    request.webAccess = c.webAccess;
    request.images = c.images;

    const auto result = claude.provider(c.model).run(request, {});

    EXPECT_EQ(describe(result), goodAnswer);
    // Web access names the two web tools both after --tools and in --allowedTools. Without it,
    // --tools gets an empty string, and --setting-sources always gets one.
    const QStringList expected = QStringList{
        "-p", "--output-format", pictures ? "stream-json" : "json", "--json-schema", request.schema, "--tools",
        c.webAccess ? "WebSearch,WebFetch" : "", "--no-session-persistence", "--setting-sources", "", "--strict-mcp-config",
        "--effort", "high", "--system-prompt", c.system,
    } + c.tail;
    EXPECT_EQ(claude.tool.arguments(), expected);

    // Without pictures, standard input carries only the prompt in UTF-8, with no JSON wrapper.
    if (!pictures) {
        EXPECT_EQ(claude.tool.input(), request.prompt.toUtf8());
        return;
    }
    // One line: a user message with each picture in Base64, then the prompt.
    const QByteArray input = claude.tool.input();
    // The line must end in a newline, and a second newline would mean a second message.
    ASSERT_TRUE(input.endsWith('\n'));
    EXPECT_EQ(input.count('\n'), 1);
    QJsonArray content;
    // Pictures come first in request order, each with its own media type, and the text block with
    // the prompt comes last.
    for (const AgentImage& image : c.images)
        content.append(QJsonObject{{"type", "image"},
                                   {"source", QJsonObject{{"type", "base64"}, {"media_type", image.mediaType},
                                                          {"data", QString::fromLatin1(image.data.toBase64())}}}});
    content.append(QJsonObject{{"type", "text"}, {"text", request.prompt}});
    const QJsonObject line{{"type", "user"}, {"message", QJsonObject{{"role", "user"}, {"content", content}}}};
    EXPECT_EQ(QJsonDocument::fromJson(input).object(), line);
}

INSTANTIATE_TEST_SUITE_P(ClaudeCodeProvider, ClaudeJob, testing::ValuesIn(jobCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClaudeCodeProvider, JobRunsInARunFolderOfItsOwnThatIsRemovedAfterwards)
{
    Claude claude;
    // The fake fails with plain text and exit status 1, so the run takes the failure path, and its
    // folder must still be removed.
    claude.tool.answer("not a result", {}, 1);
    EXPECT_EQ(describe(claude.provider().run(textRequest(), {})), QStringLiteral("failed: Claude Code failed: not a result"));
    // The agent ran inside a newly named folder under the run-folder root, and the fake saw no
    // files in it.
    EXPECT_TRUE(claude.tool.workingDirectory().startsWith(QDir(claude.runs.path()).canonicalPath() + QStringLiteral("/Tessaryn-run-")));
    EXPECT_TRUE(claude.tool.runFolderFiles().isEmpty());
    EXPECT_TRUE(claude.runFoldersAreGone());
}

// --- Reading the result ----------------------------------------------------

struct ResultCase {
    const char* name;
    QByteArray output;
    QByteArray error;
    int exitCode;
    QString expected;
};

// A 1000-character failure text, used to test the 400-character quoting cap.
const QByteArray thousand = QByteArray(1000, 'x');

// Only standard output decides the result, and the exit status is never looked at.
// structured_output must be an object or an array; text, null or absence means invalid output. An
// is_error that is the boolean true beats any answer. Its text is result when that is a string,
// otherwise the string entries of errors joined by newlines, otherwise Unknown error. That text is
// then classified as sign-in, limit or plain failure. Output with no JSON quotes standard error
// when there is some, else the output itself.
const ResultCase resultCases[] = {
    {"AnswerWithUsageAndTheBusiestModel", goodResult, {}, 0, goodAnswer},
    {"ExitStatusIsNotLookedAt", goodResult, "warning", 1, goodAnswer},
    {"ArrayIsAnAnswer", R"({"structured_output":[1,{"a":2}]})", {}, 0, R"(value [1,{"a":2}] |  | 0 | 0 | reported)"},
    {"TextIsNoStructuredOutput", R"({"result":"{\"a\":1}","structured_output":"{\"a\":1}"})", {}, 0,
     "invalidOutput: Claude Code returned no structured output."},
    {"MissingStructuredOutput", R"({"result":"{\"a\":1}"})", {}, 0, "invalidOutput: Claude Code returned no structured output."},
    {"NullStructuredOutput", R"({"structured_output":null})", {}, 0, "invalidOutput: Claude Code returned no structured output."},
    {"EqualCountsPickTheNameSortingLast",
     R"({"structured_output":{},"modelUsage":{"b":{"outputTokens":3},"a":{"outputTokens":3},"B":{"outputTokens":3},"c":{}}})",
     {}, 0, "value {} | b | 0 | 0 | reported"},
    {"ModelUsageWithAnEntryThatIsNoObjectNamesNoModel", R"({"structured_output":{},"modelUsage":{"x":{"outputTokens":5},"y":3}})", {},
     0, "value {} |  | 0 | 0 | reported"},
    {"CountsThatAreNoWholeNumbersAreZero",
     R"({"structured_output":{},"usage":{"input_tokens":"10","cache_read_input_tokens":2.5,"cache_creation_input_tokens":4,"output_tokens":true}})",
     {}, 0, "value {} |  | 4 | 0 | reported"},
    {"HugeCountsStopAtTheLimit",
     R"({"structured_output":{},"usage":{"input_tokens":9223372036854775807,"cache_read_input_tokens":9223372036854775807}})", {}, 0,
     "value {} |  | 9223372036854775807 | 0 | reported"},
    {"ErrorAskingToSignIn", R"({"is_error":true,"result":"Invalid API key · Please run /login"})", {}, 1,
     "signInRequired: Claude Code needs you to sign in. Run claude auth login in Terminal, then try again."},
    {"ErrorAtAUsageLimit", R"({"is_error":true,"result":"Claude AI usage limit reached|1760000000"})", {}, 0,
     "limitReached: Claude Code has reached a usage limit. Claude AI usage limit reached|1760000000"},
    {"ErrorWithoutText", R"({"is_error":true,"result":5})", {}, 0, "failed: Claude Code failed: Unknown error"},
    // Errors of the agent itself carry their texts in `errors`, not `result`.
    {"ErrorTextsInTheErrorsList",
     R"({"type":"result","subtype":"error_during_execution","is_error":true,"errors":["API Error: 401 · Please run /login"]})", {}, 1,
     "signInRequired: Claude Code needs you to sign in. Run claude auth login in Terminal, then try again."},
    {"EveryErrorOfTheListIsQuoted",
     R"({"type":"result","subtype":"error_max_turns","is_error":true,"errors":["Reached maximum number of turns: 1",7,"Try again"]})", {},
     1, "failed: Claude Code failed: Reached maximum number of turns: 1\nTry again"},
    {"EmptyErrorsListIsAnUnknownError", R"({"is_error":true,"errors":[]})", {}, 0, "failed: Claude Code failed: Unknown error"},
    {"ResultTextWinsOverTheErrorsList", R"({"is_error":true,"result":"Quota exceeded","errors":["other"]})", {}, 0,
     "limitReached: Claude Code has reached a usage limit. Quota exceeded"},
    {"ErrorWinsOverAnAnswer", R"({"is_error":true,"structured_output":{"a":1}})", {}, 0, "failed: Claude Code failed: Unknown error"},
    {"ErrorFlagAsTextIsNoError", R"({"is_error":"true","structured_output":{"a":1}})", {}, 0, R"(value {"a":1} |  | 0 | 0 | reported)"},
    {"NoJsonWithALimitOnStandardError", "oops", "API Error: rate limit exceeded", 1,
     "limitReached: Claude Code has reached a usage limit. API Error: rate limit exceeded"},
    {"NoJsonWithoutStandardErrorQuotesTheOutput", "Something broke", {}, 1, "failed: Claude Code failed: Something broke"},
    {"JsonThatIsNoObject", "[1]", {}, 0, "failed: Claude Code failed: [1]"},
    {"NoOutputAtAll", {}, {}, 1, "failed: Claude Code failed: "},
    {"LongFailureIsQuotedToItsFirst400Characters", thousand, {}, 1, "failed: Claude Code failed: " + QString(400, u'x')},
};

class ClaudeResult : public testing::TestWithParam<ResultCase> {};

TEST_P(ClaudeResult, IsReadFromStandardOutput)
{
    const ResultCase& c = GetParam();
    Claude claude;
    // Token counts that are not whole JSON numbers count as zero. In the mixed case only
    // cache_creation_input_tokens of 4 survives, so the input total is 4. Two maximal 64-bit
    // counts add up to the 64-bit maximum instead of wrapping.
    claude.tool.answer(c.output, c.error, c.exitCode);
    // In the tie case b, a and B all have 3 output tokens, and b wins as the name sorting last in
    // code-unit order, where uppercase comes first. An entry that is not an object leaves the
    // model unnamed.
    EXPECT_EQ(describe(claude.provider().run(textRequest(), {})), c.expected);
    EXPECT_TRUE(claude.runFoldersAreGone());
}

INSTANTIATE_TEST_SUITE_P(ClaudeCodeProvider, ClaudeResult, testing::ValuesIn(resultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With pictures the agent writes one JSON event per line.
const ResultCase streamCases[] = {
    {"LastResultLineWins",
     "{\"type\":\"system\"}\r\n{\"type\":\"result\",\"structured_output\":{\"n\":1}}\n{\"type\":\"assistant\"}\xe2\x80\xa8"
     "{\"type\":\"result\",\"structured_output\":{\"n\":2}}\n\n",
     {}, 0, R"(value {"n":2} |  | 0 | 0 | reported)"},
    {"BrokenLinesAreSkipped", "not json\n{\"type\":\"result\",\"structured_output\":{\"n\":1}}\n{broken\n[1]\n", {}, 0,
     R"(value {"n":1} |  | 0 | 0 | reported)"},
    {"NoResultLineReadsTheWholeOutput", "{\"type\":\"system\"}\n{\"type\":\"assistant\"}", {}, 0,
     "failed: Claude Code failed: {\"type\":\"system\"}\n{\"type\":\"assistant\"}"},
    {"ErrorResultLine", "{\"type\":\"system\"}\n{\"type\":\"result\",\"is_error\":true,\"result\":\"Quota exceeded\"}\n", {}, 1,
     "limitReached: Claude Code has reached a usage limit. Quota exceeded"},
};

class ClaudeStreamResult : public testing::TestWithParam<ResultCase> {};

TEST_P(ClaudeStreamResult, IsTheLastResultLine)
{
    const ResultCase& c = GetParam();
    Claude claude;
    claude.tool.answer(c.output, c.error, c.exitCode);
    AgentRequest request = textRequest();
    // A single picture is enough to make the provider ask for the stream format and read it line
    // by line.
    request.images = {png};
    // Only lines that parse as objects of type result count, and the last one wins. Lines may end
    // in \r\n or \n, and blank lines are ignored. Non-JSON, broken and array lines are skipped.
    // With no result line, the whole output is quoted as a failure, and an error result line is
    // classified like a single result.
    EXPECT_EQ(describe(claude.provider().run(request, {})), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ClaudeCodeProvider, ClaudeStreamResult, testing::ValuesIn(streamCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
