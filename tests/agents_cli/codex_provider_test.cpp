/*
 * Drives the Codex provider against a fake program that records how it was started. It covers the
 * sign-in query, the model list, how a job's schema, pictures and texts are handed over, and how
 * the printed event stream becomes an answer or a typed failure. Each section is a table of cases
 * fed to a parameterized test, named after the case's name field so a failure names its case. The
 * Codex fixture ties together one fake program, a temporary parent for run folders and the
 * provider options. Tests set the fake's behaviour and the options before calling provider().
 */
#include "agents_cli/codex_provider.h"
#include "tests/agents_cli/fake_tool.h"

#include <QDir>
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

// A fake Codex, a folder for run folders, and the provider that runs it.
struct Codex {
    // The fake starts out printing nothing and exiting with 0 until a test calls behave or answer.
    FakeTool tool{QStringLiteral("codex")};
    QTemporaryDir runs;
    // Canonical, so it matches the resolved working folder that the script records even when the
    // temporary folder lies behind a symbolic link.
    CLIProviderOptions options = TestSupport::providerOptions(tool, QDir(runs.path()).canonicalPath());

    // An empty model leaves the provider on its default, which results report as "Codex default".
    CodexProvider provider(const QString& model = {}) const
    {
        QSCore::AIConnection connection = QSCore::AIConnection::defaults({QSCore::AIProvider::openAI, QSCore::ConnectionMode::plan});
        connection.model = model;
        // The stored path points straight at the fake, so no candidate search is involved.
        connection.executablePath = tool.path();
        return CodexProvider(connection, PathSource::stored, options);
    }
    // True once nothing, hidden entries included, is left in the run parent; run tests use it to
    // check that run folders are removed after each run.
    bool runFoldersAreGone() const { return QDir(runs.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
};

// The job every run test sends; the check mark makes standard input carry non-ASCII UTF-8.
AgentRequest request()
{
    return {.system = QStringLiteral("Be brief."),
            .prompt = QStringLiteral("Find growth ideas ✓"),
            .schemaName = QStringLiteral("ideas"),
            .schema = QStringLiteral(R"({"type":"object"})")};
}

// Builds one completed agent_message event line. text is pasted in as raw JSON, so a test can pass
// a quoted string, null or an empty string.
QByteArray message(const char* text)
{
    return QByteArray(R"({"type":"item.completed","item":{"id":"i","type":"agent_message","text":)") + text + "}}\n";
}

const QByteArray answer = message(R"("{\"ideas\":[]}")");
// describe()'s form of a run that returned answer with the default model and no token counts.
const QString answered = QStringLiteral(R"(value {"ideas":[]} | Codex default | 0 | 0 | reported)");

// --- Sign-in query ---------------------------------------------------------

struct SignInCase {
    const char* name;
    QByteArray commands;
    double timeout;
    bool ready;
    const char* text;
};

// Only the exit status decides: printing "Not logged in" and exiting with 0 is signed in, while a
// logged-in message with exit 1 is not. A query still running at its time-out is not signed in,
// even when it exits with 0 once stopped.
const SignInCase signInCases[] = {
    {"CleanExitIsSignedInWhateverItPrints", "echo 'Not logged in'; exit 0", 60, true, "Signed in"},
    {"FailingExitAsksToSignIn", "echo 'Logged in using ChatGPT'; exit 1", 60, false, "Sign in to Codex first"},
    {"QueryStoppedAtItsTimeOut", "exec /bin/sleep 1000", 0.3, false, "Sign in to Codex first"},
    {"QueryThatExitsCleanlyWhenStopped", "trap 'exit 0' TERM; /bin/sleep 1000 & wait", 0.3, false, "Sign in to Codex first"},
};

class CodexSignIn : public testing::TestWithParam<SignInCase> {};

TEST_P(CodexSignIn, IsTheExitStatusOfTheStatusQuery)
{
    const SignInCase& c = GetParam();
    Codex codex;
    codex.tool.behave(c.commands);
    codex.options.queryTimeout = c.timeout;

    const ProviderAvailability availability = codex.provider().availability({});

    EXPECT_EQ(availability.isReady(), c.ready);
    EXPECT_EQ(availability.description(), QString::fromUtf8(c.text));
    // The query runs as login status in the application's own working folder, not in a run folder.
    EXPECT_EQ(codex.tool.arguments(), QStringList({QStringLiteral("login"), QStringLiteral("status")}));
    EXPECT_EQ(codex.tool.workingDirectory(), QDir::current().canonicalPath());
}

INSTANTIATE_TEST_SUITE_P(CodexProvider, CodexSignIn, testing::ValuesIn(signInCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Skips when a system-wide install outside the probed home exists, since it could be found first.
// Otherwise a link in either home location must be found, and it reports signed in because the
// fake exits with 0.
TEST(CodexProvider, IsFoundInTheHomeFolderWhenNoneIsInstalledForTheWholeSystem)
{
    for (const QString& system : CodexProvider::candidates(QStringLiteral("/nonexistent")))
        if (system.startsWith(QLatin1Char('/')) && !system.startsWith(QStringLiteral("/nonexistent")) && QFile::exists(system))
            GTEST_SKIP() << "this computer has Codex installed at " << system.toStdString();
    for (const char* place : {".npm-global/bin/codex", ".local/bin/codex"}) {
        Codex codex;
        codex.tool.answer({}, {}, 0);
        codex.tool.installInHome(QString::fromLatin1(place));
        QSCore::AIConnection connection = QSCore::AIConnection::defaults({QSCore::AIProvider::openAI, QSCore::ConnectionMode::plan});
        // No executable path is set here, so the provider has to search its candidates under
        // options.home.
        const CodexProvider provider(connection, PathSource::stored, codex.options);
        EXPECT_EQ(provider.availability({}), ProviderAvailability::ready(QStringLiteral("Signed in"))) << place;
    }
}

// --- Model list ------------------------------------------------------------

struct ModelsCase {
    const char* name;
    QByteArray output;
    int exitCode;
    QList<ModelOption> models;
};

// Listed entries come first by ascending whole-number priority, a before b at equal priority, then
// entries without a usable priority in input order; 2.5 counts as none. Hidden entries, entries
// without a slug and visibility other than exactly "list" are dropped. A missing or non-string
// name falls back to the slug. Every other shape, including a failing exit, gives an empty list
// rather than part of one.
const ModelsCase modelsCases[] = {
    {"ListedModelsByPriorityThoseWithoutLast",
     R"({"models":[{"slug":"c","display_name":"C","visibility":"list","priority":3},
                   {"slug":"none1","display_name":"None 1","visibility":"list"},
                   {"slug":"hidden","display_name":"Hidden","visibility":"hide","priority":0},
                   {"slug":"a","display_name":"A","visibility":"list","priority":1},
                   {"slug":"fraction","visibility":"list","priority":2.5},
                   {"display_name":"No slug","visibility":"list","priority":0},
                   {"slug":"capital","visibility":"List","priority":0},
                   {"slug":"b","display_name":"B","visibility":"list","priority":1}]})",
     0,
     {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"none1", "None 1"}, {"fraction", "fraction"}}},
    {"NameFallsBackToTheSlug", R"({"models":[{"slug":"gpt","display_name":7,"visibility":"list"}]})", 0, {{"gpt", "gpt"}}},
    {"FailingExit", R"({"models":[{"slug":"gpt","visibility":"list"}]})", 1, {}},
    {"NoJson", "gpt-5\ngpt-5-mini\n", 0, {}},
    {"TopLevelArray", R"([{"slug":"gpt","visibility":"list"}])", 0, {}},
    {"ModelsIsNoList", R"({"models":{"slug":"gpt","visibility":"list"}})", 0, {}},
    {"ListWithAnEntryThatIsNoObject", R"({"models":[{"slug":"gpt","visibility":"list"},"other"]})", 0, {}},
};

class CodexModels : public testing::TestWithParam<ModelsCase> {};

TEST_P(CodexModels, AreReadFromTheAgentsList)
{
    const ModelsCase& c = GetParam();
    Codex codex;
    codex.tool.answer(c.output, {}, c.exitCode);
    EXPECT_EQ(codex.provider().availableModels({}), c.models);
    // The list comes from the debug models command.
    EXPECT_EQ(codex.tool.arguments(), QStringList({QStringLiteral("debug"), QStringLiteral("models")}));
}

INSTANTIATE_TEST_SUITE_P(CodexProvider, CodexModels, testing::ValuesIn(modelsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Models already printed do not count when the query then hangs past its time-out.
TEST(CodexProvider, ModelQueryThatHangsGivesNoModels)
{
    Codex codex;
    // printing saves the JSON to a file and returns a cat of it, so the models are printed before
    // the sleep starts.
    codex.tool.behave(codex.tool.printing(R"({"models":[{"slug":"gpt","visibility":"list"}]})") + "exec /bin/sleep 1000");
    codex.options.queryTimeout = 0.3;
    EXPECT_TRUE(codex.provider().availableModels({}).isEmpty());
}

// --- How a job is passed ---------------------------------------------------

const AgentImage png = {QByteArray("\x89PNG\r\n\x1a\n-picture-", 17), QStringLiteral("image/png")};
const AgentImage jpeg = {QByteArray("\xff\xd8\xff-jpeg-"), QStringLiteral("image/jpeg")};
const AgentImage webp = {QByteArray("RIFF-webp"), QStringLiteral("image/webp")};

struct JobCase {
    const char* name;
    bool webAccess;
    QList<AgentImage> images;
    QString model;
    QStringList arguments; // "@" stands for the run folder
    QMap<QString, QByteArray> pictureFiles;
};

// Pictures are written as screen-N files, numbered from 1 in request order, and passed with
// --image before every other option. The web-search setting, the schema file, the read-only
// sandbox, the run folder through --cd and the model, when set, follow. The final "-" makes the
// texts come from standard input. The webp picture is expected under a .jpg name.
const JobCase jobCases[] = {
    {"TextOnly",
     false,
     {},
     QString(),
     {"exec", "-c", "web_search=\"disabled\"", "--json", "--output-schema", "@/schema.json", "--sandbox", "read-only",
      "--skip-git-repo-check", "--ephemeral", "--cd", "@", "-"},
     {}},
    {"PicturesComeFirstAsFiles",
     false,
     {png, jpeg},
     QString(),
     {"exec", "--image", "@/screen-1.png", "--image", "@/screen-2.jpg", "-c", "web_search=\"disabled\"", "--json", "--output-schema",
      "@/schema.json", "--sandbox", "read-only", "--skip-git-repo-check", "--ephemeral", "--cd", "@", "-"},
     {{"screen-1.png", png.data}, {"screen-2.jpg", jpeg.data}}},
    {"WebAccessAndModel",
     true,
     {webp},
     QStringLiteral("gpt-5.1-codex"),
     {"exec", "--image", "@/screen-1.jpg", "-c", "web_search=\"live\"", "--json", "--output-schema", "@/schema.json", "--sandbox",
      "read-only", "--skip-git-repo-check", "--ephemeral", "--cd", "@", "--model", "gpt-5.1-codex", "-"},
     {{"screen-1.jpg", webp.data}}},
};

class CodexJob : public testing::TestWithParam<JobCase> {};

TEST_P(CodexJob, WritesSchemaAndPicturesIntoTheRunFolderAndTheTextsOnStandardInput)
{
    const JobCase& c = GetParam();
    Codex codex;
    codex.tool.answer(answer);
    AgentRequest job = request();
    job.webAccess = c.webAccess;
    job.images = c.images;

    // Runs with no cancel token.
    const auto result = codex.provider(c.model).run(job, {});

    // The expected line swaps in the chosen model when one is set.
    EXPECT_EQ(describe(result), c.model.isEmpty() ? answered : QString(answered).replace(QStringLiteral("Codex default"), c.model));
    const QString folder = codex.tool.workingDirectory();
    // The working folder must be a fresh run folder inside this test's run parent, named with the
    // run prefix.
    EXPECT_TRUE(folder.startsWith(QDir(codex.runs.path()).canonicalPath() + QStringLiteral("/Tessaryn-run-")));
    QStringList expected = c.arguments;
    // Puts the recorded folder in place of every @, including the one inside "@/schema.json".
    expected.replaceInStrings(QStringLiteral("@"), folder);
    EXPECT_EQ(codex.tool.arguments(), expected);

    QMap<QString, QByteArray> files = c.pictureFiles;
    // The folder must hold the schema text as UTF-8 besides the pictures, and nothing else.
    files.insert(QStringLiteral("schema.json"), job.schema.toUtf8());
    EXPECT_EQ(codex.tool.runFolderFiles(), files);
    // The system text, a blank line, then the prompt, in UTF-8.
    EXPECT_EQ(codex.tool.input(), QByteArray("Be brief.\n\nFind growth ideas ✓"));
    // The run folder is gone by the time run returns.
    EXPECT_TRUE(codex.runFoldersAreGone());
}

INSTANTIATE_TEST_SUITE_P(CodexProvider, CodexJob, testing::ValuesIn(jobCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Reading the event stream ----------------------------------------------

struct EventsCase {
    const char* name;
    QByteArray output;
    QByteArray error;
    int exitCode;
    QString model;
    QString expected;
};

// turn100 also reports cached tokens; the expected totals show they are not added on top of
// input_tokens, since 100 and 50 make 150.
const QByteArray turn100 = R"({"type":"turn.completed","usage":{"input_tokens":100,"cached_input_tokens":40,"output_tokens":10}})" "\n";
const QByteArray turn50 = R"({"type":"turn.completed","usage":{"input_tokens":50,"output_tokens":5}})" "\n";

// The answer is the text of the last agent_message, returned as printed without JSON checks;
// reasoning items are skipped and every turn.completed adds its usage. A message whose text is
// null clears an earlier answer, and an empty text is no answer, so standard error is quoted
// instead. Error and turn.failed events count only when they carry a message string.
const EventsCase eventsCases[] = {
    {"LastMessageAnswersAndTurnsAddUp",
     R"({"type":"thread.started","thread_id":"t"})" "\n" + message(R"("{\"a\":1}")") + turn100
         + R"({"type":"item.completed","item":{"type":"reasoning","text":"thinking"}})" "\n" + message(R"("{\"a\":2}")") + turn50,
     {}, 0, QString(), R"(value {"a":2} | Codex default | 150 | 15 | reported)"},
    {"SetModelIsReportedUnchanged", answer, {}, 0, QStringLiteral("gpt-5"), R"(value {"ideas":[]} | gpt-5 | 0 | 0 | reported)"},
    {"AnswerIsReturnedAsPrinted", message(R"("  not json ")"), {}, 0, QString(), "value   not json  | Codex default | 0 | 0 | reported"},
    {"MessageWithoutTextClearsTheAnswer", answer + message("null"), {}, 0, QString(), "failed: Codex failed: No response"},
    {"EmptyMessageIsNoAnswer", message(R"("")"), "stream ended", 0, QString(), "failed: Codex failed: stream ended"},
    {"ErrorEventFailsEvenAfterAnAnswerAndACleanExit",
     answer + R"({"type":"error","message":"You've hit your usage limit. Try again later."})" "\n", {}, 0, QString(),
     "limitReached: Codex has reached a usage limit. You've hit your usage limit. Try again later."},
    {"LastErrorEventCounts",
     R"({"type":"error","message":"usage limit"})" "\n" R"({"type":"turn.failed","error":{"message":"401 Unauthorized"}})" "\n", {}, 1,
     QString(), "signInRequired: Codex needs you to sign in. Run codex login in Terminal, then try again."},
    {"ErrorEventsWithoutATextMessageAreIgnored",
     R"({"type":"turn.failed"})" "\n" R"({"type":"turn.failed","error":"quota"})" "\n" R"({"type":"error","message":5})" "\n" + answer,
     {}, 0, QString(), answered},
    // The real agent reports the stream errors it retries as error events too;
    // a turn that then completes with an answer has worked.
    {"RetriedStreamErrorsBeforeACompletedTurnAreNoFailure",
     R"({"type":"thread.started","thread_id":"t"})" "\n" R"({"type":"turn.started"})" "\n"
     R"({"type":"error","message":"Reconnecting... 1/5: stream disconnected before completion"})" "\n"
     R"({"type":"error","message":"Reconnecting... 2/5: stream disconnected"})" "\n" + answer + turn50,
     {}, 0, QString(), R"(value {"ideas":[]} | Codex default | 50 | 5 | reported)"},
    {"ErrorsWithoutALaterCompletedTurnFail",
     R"({"type":"turn.started"})" "\n" + answer + R"({"type":"error","message":"Reconnecting... 5/5: stream disconnected"})" "\n",
     {}, 1, QString(), "failed: Codex failed: Reconnecting... 5/5: stream disconnected"},
    {"CompletedTurnWithoutAnAnswerKeepsTheError",
     R"({"type":"error","message":"Reconnecting... 1/5"})" "\n" + turn50, {}, 0, QString(), "failed: Codex failed: Reconnecting... 1/5"},
    {"FailedTurnFailsEvenWhenAnotherTurnCompletes",
     R"({"type":"error","message":"boom"})" "\n" R"({"type":"turn.failed","error":{"message":"You've hit your usage limit."}})" "\n"
         + answer + turn50,
     {}, 0, QString(), "limitReached: Codex has reached a usage limit. You've hit your usage limit."},
    {"FailingExitWithoutStandardError", answer, {}, 1, QString(), "failed: Codex failed: No response"},
    {"FailingExitQuotesStandardError", answer, "Error: stream disconnected", 2, QString(), "failed: Codex failed: Error: stream disconnected"},
    {"StandardErrorAskingToSignIn", {}, "Error: Not logged in", 1, QString(),
     "signInRequired: Codex needs you to sign in. Run codex login in Terminal, then try again."},
    {"LinesThatAreNoEventsAreSkipped", "garbage\n[1]\n{\"no\":\"type\"}\n{\"type\":7}\n" + answer, {}, 0, QString(), answered},
    {"EveryLineBreakSeparatesEvents",
     message(R"("{\"n\":1}")").chopped(1) + "\r\n" + turn50.chopped(1) + "\xe2\x80\xa9" + turn50.chopped(1) + "\x0b", {}, 0, QString(),
     R"(value {"n":1} | Codex default | 100 | 10 | reported)"},
    {"CountsThatAreNoWholeNumbersAddNothing",
     R"({"type":"turn.completed","usage":{"input_tokens":"5","output_tokens":1.5}})" "\n" R"({"type":"turn.completed","usage":7})" "\n"
         R"({"type":"turn.completed","usage":{"input_tokens":3}})" "\n" + answer,
     {}, 0, QString(), R"(value {"ideas":[]} | Codex default | 3 | 0 | reported)"},
};

// An error event fails the run even after an answer and exit 0, unless a turn.completed follows it
// and an answer exists. A turn.failed stays fatal whatever comes after it.
class CodexEvents : public testing::TestWithParam<EventsCase> {};

// The last error text picks the kind: a usage limit gives limitReached, while 401 or a
// not-logged-in standard error gives signInRequired. A failing exit quotes standard error, or "No
// response" when that is empty. Lines break at CR LF, U+2029 and vertical tab alike, and counts
// that are not whole numbers add nothing.
TEST_P(CodexEvents, GiveTheAnswerOrTheFailure)
{
    const EventsCase& c = GetParam();
    Codex codex;
    codex.tool.answer(c.output, c.error, c.exitCode);
    EXPECT_EQ(describe(codex.provider(c.model).run(request(), {})), c.expected);
    EXPECT_TRUE(codex.runFoldersAreGone());
}

INSTANTIATE_TEST_SUITE_P(CodexProvider, CodexEvents, testing::ValuesIn(eventsCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
