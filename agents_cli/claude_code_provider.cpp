/*
 * Runs jobs and sign-in checks through an installed command-line agent started as a child process.
 * run finds the program and checks the configured model. Inside a fresh run directory it then
 * starts the agent with the arguments from jobArguments. The input is the bare prompt, or, with
 * pictures, one JSON line from streamInput. parse turns the printed JSON result into an
 * AgentResponse or an error. With pictures the output is one event per line, and resultLine picks
 * the result event out first. Every failure text goes through classifyCLIFailure with this tool's
 * name and sign-in command.
 */
#include "claude_code_provider.h"

#include "agents/agent_json.h"
#include "agents_cli/cli_failure.h"
#include "agents_cli/cli_locator.h"
#include "agents_cli/cli_text.h"
#include "agents_cli/process_runner.h"
#include "agents_cli/run_directory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace QSAgentsCLI {

using QSAgents::AgentError;
using QSAgents::AgentJSON::object;
using QSAgents::AgentRequest;
using QSAgents::AgentResponse;
using QSAgents::AgentResult;
using QSCore::CancelToken;
using QSAgents::ModelOption;
using QSAgents::ProviderAvailability;

namespace {

// Texts shown to the user; the ones ending in a full stop are job errors, the others are
// availability notes.
constexpr auto tool = "Claude Code";
constexpr auto signInCommand = "claude auth login";
constexpr auto notInstalled = "Claude Code isn't installed";
constexpr auto notInstalledJob = "Claude Code isn't installed.";
constexpr auto noResponse = "Claude Code didn't respond";
constexpr auto signInFirst = "Run claude auth login in Terminal";
constexpr auto signedIn = "Signed in";
constexpr auto tookTooLong = "Claude Code took too long and was stopped.";
constexpr auto tooMuchOutput = "Claude Code wrote more output than expected and was stopped.";
constexpr auto noStructuredOutput = "Claude Code returned no structured output.";
constexpr auto unknownError = "Unknown error";
// One comma-separated value used both for --tools and for --allowedTools.
constexpr auto webTools = "WebSearch,WebFetch";

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Fills in this tool's name and sign-in command for the shared classifier.
AgentError classified(const QString& failure)
{
    return classifyCLIFailure(failure, text(tool), text(signInCommand));
}

// Every entry is a separate argument, even an empty QString. So --tools, without web access, and
// --setting-sources always receive an empty value rather than taking the next flag as theirs.
QStringList jobArguments(const AgentRequest& request, const QString& model)
{
    // Pictures switch the output to the line-by-line format that matches the streamed input.
    const bool pictures = !request.images.isEmpty();
    QStringList arguments = {
        QStringLiteral("-p"),
        QStringLiteral("--output-format"),
        pictures ? QStringLiteral("stream-json") : QStringLiteral("json"),
        QStringLiteral("--json-schema"),
        request.schema,
        QStringLiteral("--tools"),
        request.webAccess ? text(webTools) : QString(),
        QStringLiteral("--no-session-persistence"),
        QStringLiteral("--setting-sources"),
        QString(),
        QStringLiteral("--strict-mcp-config"),
        QStringLiteral("--effort"),
        QStringLiteral("high"),
        QStringLiteral("--system-prompt"),
        request.system,
    };
    if (request.webAccess)
        arguments << QStringLiteral("--allowedTools") << text(webTools);
    // Streamed input is added together with --verbose, only for jobs with pictures.
    if (pictures)
        arguments << QStringLiteral("--input-format") << QStringLiteral("stream-json") << QStringLiteral("--verbose");
    // With no model configured, no --model argument is passed.
    if (!model.isEmpty())
        arguments << QStringLiteral("--model") << model;
    return arguments;
}

// The one input line of a job with pictures: a user message holding each
// picture as Base64 and then the prompt. The system text travels as an argument.
QByteArray streamInput(const AgentRequest& request)
{
    // Each picture becomes an image part holding Base64 of its bytes, with its media type.
    QJsonArray content;
    for (const QSAgents::AgentImage& image : request.images) {
        content.append(QJsonObject{
            {QStringLiteral("type"), QStringLiteral("image")},
            {QStringLiteral("source"),
             QJsonObject{
                 {QStringLiteral("type"), QStringLiteral("base64")},
                 {QStringLiteral("media_type"), image.mediaType},
                 {QStringLiteral("data"), QString::fromLatin1(image.data.toBase64())},
             }},
        });
    }
    content.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), request.prompt}});
    const QJsonObject line{
        {QStringLiteral("type"), QStringLiteral("user")},
        {QStringLiteral("message"), QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), content}}},
    };
    // The trailing newline ends the single input line.
    return QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
}

// In line-by-line output, the last event of type "result"; the whole output
// when there is none.
QByteArray resultLine(const QByteArray& output)
{
    // Scans from the last line back, so the final result event wins. Lines that are not JSON
    // objects are skipped.
    const QStringList lines = CLIText::lines(QString::fromUtf8(output));
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const QByteArray bytes = line->toUtf8();
        const auto event = object(bytes);
        if (event && event->value(QStringLiteral("type")) == QStringLiteral("result"))
            return bytes;
    }
    // Without a result event, the whole output goes on, so parse classifies it as a failure.
    return output;
}

// A missing or not whole-number value counts as 0.
qint64 count(const QJsonObject& usage, const char* key)
{
    return CLIText::wholeNumber(usage.value(QLatin1String(key))).value_or(0);
}

// The model that wrote the most: the entry of `modelUsage` with the most
// output tokens, the name sorting last among equals.
QString busiestModel(const QJsonValue& modelUsage)
{
    // One non-object entry makes the name empty, so no partial guess is made.
    const QJsonObject models = modelUsage.toObject();
    for (auto it = models.begin(); it != models.end(); ++it)
        if (!it.value().isObject())
            return {};
    QString best;
    qint64 bestCount = 0;
    bool found = false;
    for (auto it = models.begin(); it != models.end(); ++it) {
        const qint64 written = count(it.value().toObject(), "outputTokens");
        const QString name = it.key();
        // The first entry is always taken. Ties go to the name with larger code points: two models
        // with 5 output tokens each, "a" and "b", give "b".
        if (!found || written > bestCount || (written == bestCount && name.toUcs4() > best.toUcs4())) {
            best = name;
            bestCount = written;
            found = true;
        }
    }
    return best;
}

// The text of an error result: its `result`, or for the agent's own errors
// (too many turns, a failure while running), which carry no `result`, the
// texts of `errors`, one per line.
QString failureText(const QJsonObject& result)
{
    const QJsonValue message = result.value(QStringLiteral("result"));
    // A non-empty result text is preferred over the errors list.
    if (message.isString() && !message.toString().isEmpty())
        return message.toString();
    QStringList errors;
    for (const QJsonValue& error : result.value(QStringLiteral("errors")).toArray())
        if (error.isString() && !error.toString().isEmpty())
            errors.append(error.toString());
    if (!errors.isEmpty())
        return errors.join(QLatin1Char('\n'));
    // Used when neither field holds any text.
    return text(unknownError);
}

AgentResult<AgentResponse> parse(const QByteArray& output, const QString& errorText)
{
    const auto result = object(output);
    if (!result) {
        // Output that is not a JSON object is classified from standard error when there is any,
        // else from standard output.
        return classified(!errorText.isEmpty() ? errorText : QString::fromUtf8(output));
    }
    // Only a literal true counts as an error flag.
    if (result->value(QStringLiteral("is_error")) == QJsonValue(true))
        return classified(failureText(*result));
    const QJsonValue answer = result->value(QStringLiteral("structured_output"));
    QByteArray json;
    // Only an object or an array is accepted. Either one is re-serialized compactly, and strings,
    // numbers or a missing field give invalidOutput.
    if (answer.isObject())
        json = QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact);
    else if (answer.isArray())
        json = QJsonDocument(answer.toArray()).toJson(QJsonDocument::Compact);
    else
        return AgentError::invalidOutput(text(noStructuredOutput));

    const QJsonObject usage = result->value(QStringLiteral("usage")).toObject();
    qint64 input = 0;
    // Input tokens add fresh, cache-write and cache-read counts: 10, 200 and 3000 give 3210.
    for (const char* key : {"input_tokens", "cache_creation_input_tokens", "cache_read_input_tokens"})
        input = CLIText::add(input, count(usage, key));
    return AgentResponse{
        .json = json,
        .model = busiestModel(result->value(QStringLiteral("modelUsage"))),
        .inputTokens = input,
        .outputTokens = count(usage, "output_tokens"),
        .accuracy = QSCore::UsageAccuracy::reported,
    };
}

} // namespace

ClaudeCodeProvider::ClaudeCodeProvider(QSCore::AIConnection connection, PathSource pathSource, CLIProviderOptions options)
    : m_connection(std::move(connection)), m_pathSource(pathSource), m_options(std::move(options))
{
}

QStringList ClaudeCodeProvider::candidates(const QString& home)
{
    // Folders under the home folder are tried before the system-wide ones.
    return {
        home + QStringLiteral("/.local/bin/claude"),
        home + QStringLiteral("/.claude/local/claude"),
        home + QStringLiteral("/.npm-global/bin/claude"),
        QStringLiteral("/home/linuxbrew/.linuxbrew/bin/claude"),
        QStringLiteral("/usr/local/bin/claude"),
        QStringLiteral("/usr/bin/claude"),
    };
}

std::optional<QString> ClaudeCodeProvider::executable() const
{
    // A path set in the connection is checked on its own. The candidates are tried only when none
    // is set.
    return CLILocator::find(m_connection.executablePath, m_pathSource, candidates(m_options.homeFolder()));
}

ProviderAvailability ClaudeCodeProvider::availability(const QSCore::CancelToken& cancel) const
{
    const auto program = executable();
    if (!program)
        return ProviderAvailability::unavailable(text(notInstalled));
    const auto ran = ProcessRunner::run(
        {
            .executable = *program,
            .arguments = {QStringLiteral("auth"), QStringLiteral("status")},
            .environment = ProcessRunner::environment(m_options.homeFolder()),
            .timeout = m_options.queryTimeout,
            .limits = m_options.limits,
        },
        cancel);
    // Output cut at the limit is treated like no answer, since it cannot be trusted as whole JSON.
    if (!ran.hasValue() || ran.value().outputLimitReached)
        return ProviderAvailability::unavailable(text(noResponse));
    // Only the answer decides: not the exit status, not the time-out.
    const auto status = object(ran.value().standardOutput);
    if (!status)
        return ProviderAvailability::unavailable(text(noResponse));
    // Only a literal true counts as signed in; any other value asks the user to sign in.
    if (status->value(QStringLiteral("loggedIn")) == QJsonValue(true))
        return ProviderAvailability::ready(text(signedIn));
    return ProviderAvailability::unavailable(text(signInFirst));
}

QList<ModelOption> ClaudeCodeProvider::availableModels(const QSCore::CancelToken&) const
{
    // A fixed list of aliases; nothing is run, so the cancel token is not read.
    return {
        {QStringLiteral("fable"), QStringLiteral("Claude Fable (latest)")},
        {QStringLiteral("opus"), QStringLiteral("Claude Opus (latest)")},
        {QStringLiteral("sonnet"), QStringLiteral("Claude Sonnet (latest)")},
        {QStringLiteral("haiku"), QStringLiteral("Claude Haiku (latest)")},
    };
}

AgentResult<AgentResponse> ClaudeCodeProvider::run(const AgentRequest& request, const QSCore::CancelToken& cancel) const
{
    const auto program = executable();
    // A missing program is reported as not configured, before the model is checked.
    if (!program)
        return AgentError::notConfigured(text(notInstalledJob));
    // modelProblem yields an error to return when the configured model cannot be used.
    if (auto problem = CLIText::modelProblem(m_connection.model))
        return *std::move(problem);
    const bool pictures = !request.images.isEmpty();

    // The child works in a fresh folder under the parent folder from the options.
    return withRunDirectory(
        [&](const QString& folder) -> AgentResult<AgentResponse> {
            const auto ran = ProcessRunner::run(
                {
                    .executable = *program,
                    .arguments = jobArguments(request, m_connection.model),
                    .input = pictures ? streamInput(request) : request.prompt.toUtf8(),
                    .directory = folder,
                    .environment = ProcessRunner::environment(m_options.homeFolder()),
                    .timeout = m_options.jobTimeout,
                    .limits = m_options.limits,
                },
                cancel);
            // Cancellation is checked first, then launch errors, then the time-out, then the
            // output limit.
            if (ran.isCancelled())
                return QSAgents::Cancelled{};
            if (ran.hasError())
                return ran.error();
            const auto& result = ran.value();
            if (result.timedOut)
                return AgentError::failed(text(tookTooLong));
            if (result.outputLimitReached)
                return AgentError::failed(text(tooMuchOutput));
            // The exit status is not looked at: the printed result says
            // whether the job worked.
            return parse(pictures ? resultLine(result.standardOutput) : result.standardOutput, result.errorText());
        },
        m_options.runFolderParent());
}

} // namespace QSAgentsCLI
