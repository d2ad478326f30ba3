/*
 * Drives the Codex command-line agent for three tasks: checking sign-in, listing models and
 * running a job. Each task looks up the program through the locator and runs it as a child
 * process, with an environment built from the home folder and a time-out from the options. A job
 * works in a fresh run folder: the schema and pictures are written there as new files, the prompt
 * goes in on standard input, and the JSON events on standard output are reduced to one response or
 * error. Failure texts go through the shared classifier together with the tool's name and sign-in
 * command.
 */
#include "codex_provider.h"

#include "agents/agent_json.h"
#include "agents_cli/cli_failure.h"
#include "agents_cli/cli_locator.h"
#include "agents_cli/cli_text.h"
#include "agents_cli/process_runner.h"
#include "agents_cli/run_directory.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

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

// These Latin-1 literals are turned into QStrings by text(). notInstalled and notInstalledJob
// differ only by a final full stop: one serves a status line, the other a job error.
constexpr auto tool = "Codex";
constexpr auto signInCommand = "codex login";
constexpr auto notInstalled = "Codex isn't installed";
constexpr auto notInstalledJob = "Codex isn't installed.";
constexpr auto noResponse = "Codex didn't respond";
constexpr auto signInFirst = "Sign in to Codex first";
constexpr auto signedIn = "Signed in";
constexpr auto tookTooLong = "Codex took too long and was stopped.";
constexpr auto tooMuchOutput = "Codex wrote more output than expected and was stopped.";
constexpr auto emptyAnswer = "No response";
constexpr auto defaultModel = "Codex default";
constexpr auto fileFailure = "The file %1 for Codex couldn't be written: %2.";
constexpr auto schemaFile = "schema.json";

QString text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

// Every failure text in this file passes through here, with the tool's name and its sign-in
// command.
AgentError classified(const QString& failure)
{
    return classifyCLIFailure(failure, text(tool), text(signInCommand));
}

std::optional<AgentError> writeFile(const QString& path, const QByteArray& bytes)
{
    // NewOnly makes the open fail when the file already exists. A short write or a failed flush
    // also counts as a failure, and the error names only the file, not its folder.
    QFile file(path);
    // The run folder is new and private, so any file already there was not ours.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(bytes) == bytes.size() && file.flush())
        return std::nullopt;
    return AgentError::failed(QString::fromLatin1(fileFailure).arg(QFileInfo(path).fileName(), file.errorString()));
}

// The models the agent offers in its list, by priority (entries without one
// last), in the agent's order among equals.
QList<ModelOption> parseModels(const QByteArray& output)
{
    // Output that is not a JSON object, or that has no models array, gives an empty list.
    const auto top = object(output);
    const QJsonValue models = top ? top->value(QStringLiteral("models")) : QJsonValue();
    if (!models.isArray())
        return {};
    struct Entry {
        qint64 priority;
        QJsonObject model;
    };
    std::vector<Entry> entries;
    for (const QJsonValue& value : models.toArray()) {
        if (!value.isObject())
            return {}; // the list is an array of objects, or not a list at all
        const QJsonObject model = value.toObject();
        // An entry is offered only when its visibility is exactly the string "list". A missing or
        // different visibility skips it.
        if (model.value(QStringLiteral("visibility")) != QJsonValue(QStringLiteral("list")))
            continue;
        const auto priority = CLIText::wholeNumber(model.value(QStringLiteral("priority")));
        // A missing or fractional priority becomes the largest value. Example: A with priority 5,
        // B with none and C with 1 come out as C, A, B.
        entries.push_back({priority.value_or(std::numeric_limits<qint64>::max()), model});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.priority < b.priority; });

    QList<ModelOption> result;
    for (const Entry& entry : entries) {
        const QJsonValue slug = entry.model.value(QStringLiteral("slug"));
        // An entry without a string slug is dropped after sorting. The display name falls back to
        // the slug when it is not a string.
        if (!slug.isString())
            continue;
        const QJsonValue name = entry.model.value(QStringLiteral("display_name"));
        result.append({slug.toString(), name.isString() ? name.toString() : slug.toString()});
    }
    return result;
}

// Reads the job's event stream: the last agent message is the answer, the
// last error that ended a turn fails the job, and the token counts of every
// completed turn add up.
AgentResult<AgentResponse> parse(const QString& output, const QString& errorText, int status, const QString& requestedModel)
{
    // Each completed agent_message replaces this value, so the last one wins; one whose text is
    // not a string clears it.
    std::optional<QString> finalMessage;
    // The agent prints an error event for each stream error it retries
    // ("Reconnecting... 1/5") as well as for one that ends the turn, so an
    // error counts only when no turn completes with an answer after it. A
    // failed turn always counts.
    std::optional<QString> lastError;
    // A completed turn can clear lastError, but nothing clears failedTurn once it is set.
    std::optional<QString> failedTurn;
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;

    for (const QString& line : CLIText::lines(output)) {
        const auto event = object(line.toUtf8());
        // Lines that are not JSON objects, such as plain log text, are skipped.
        if (!event)
            continue;
        const QJsonValue type = event->value(QStringLiteral("type"));
        if (type == QStringLiteral("item.completed")) {
            const QJsonObject item = event->value(QStringLiteral("item")).toObject();
            if (item.value(QStringLiteral("type")) == QStringLiteral("agent_message")) {
                const QJsonValue message = item.value(QStringLiteral("text"));
                finalMessage = message.isString() ? std::optional(message.toString()) : std::nullopt;
            }
        } else if (type == QStringLiteral("turn.completed")) {
            const QJsonObject usage = event->value(QStringLiteral("usage")).toObject();
            // Missing or non-whole counts add zero. Example: turns reporting 100 and 250 input
            // tokens give 350.
            inputTokens = CLIText::add(inputTokens, CLIText::wholeNumber(usage.value(QStringLiteral("input_tokens"))).value_or(0));
            outputTokens = CLIText::add(outputTokens, CLIText::wholeNumber(usage.value(QStringLiteral("output_tokens"))).value_or(0));
            // Only a completed turn with a non-empty answer clears the errors seen before it.
            if (finalMessage && !finalMessage->isEmpty())
                lastError.reset();
        } else if (type == QStringLiteral("error")) {
            const QJsonValue message = event->value(QStringLiteral("message"));
            if (message.isString())
                lastError = message.toString();
        } else if (type == QStringLiteral("turn.failed")) {
            const QJsonValue error = event->value(QStringLiteral("error"));
            const QJsonValue message = error.toObject().value(QStringLiteral("message"));
            // Setting lastError too means a later error event's message replaces this one in the
            // report, while a later completed turn still leaves failedTurn standing.
            if (error.isObject() && message.isString())
                failedTurn = lastError = message.toString();
        }
    }

    // Such an error fails the job even when an answer was printed and the
    // agent exited cleanly.
    if (lastError || failedTurn)
        return classified(lastError ? *lastError : *failedTurn);
    // A non-zero exit fails the job even when an answer was printed, and falls through to the
    // error text.
    if (status == 0 && finalMessage && !finalMessage->isEmpty()) {
        return AgentResponse{
            .json = finalMessage->toUtf8(),
            .model = requestedModel.isEmpty() ? text(defaultModel) : requestedModel,
            .inputTokens = inputTokens,
            .outputTokens = outputTokens,
            .accuracy = QSCore::UsageAccuracy::reported,
        };
    }
    // Standard error is preferred; when it is empty, the classifier gets "No response".
    return classified(!errorText.isEmpty() ? errorText : text(emptyAnswer));
}

} // namespace

CodexProvider::CodexProvider(QSCore::AIConnection connection, PathSource pathSource, CLIProviderOptions options)
    : m_connection(std::move(connection)), m_pathSource(pathSource), m_options(std::move(options))
{
}

QStringList CodexProvider::candidates(const QString& home)
{
    // Installs for the whole system first, the user's own folder last.
    return {
        QStringLiteral("/home/linuxbrew/.linuxbrew/bin/codex"),
        QStringLiteral("/usr/local/bin/codex"),
        QStringLiteral("/usr/bin/codex"),
        home + QStringLiteral("/.npm-global/bin/codex"),
        home + QStringLiteral("/.local/bin/codex"),
    };
}

std::optional<QString> CodexProvider::executable() const
{
    // A non-empty path in the connection rules out the candidates: when that path can't be used,
    // the program counts as missing.
    return CLILocator::find(m_connection.executablePath, m_pathSource, candidates(m_options.homeFolder()));
}

ProviderAvailability CodexProvider::availability(const QSCore::CancelToken& cancel) const
{
    const auto program = executable();
    if (!program)
        return ProviderAvailability::unavailable(text(notInstalled));
    const auto ran = ProcessRunner::run(
        {
            .executable = *program,
            .arguments = {QStringLiteral("login"), QStringLiteral("status")},
            .environment = ProcessRunner::environment(m_options.homeFolder()),
            .timeout = m_options.queryTimeout,
            .limits = m_options.limits,
        },
        cancel);
    // A start failure, a cancellation or output cut off at the limit all read as no response.
    if (!ran.hasValue() || ran.value().outputLimitReached)
        return ProviderAvailability::unavailable(text(noResponse));
    // Only the exit status decides. A query stopped at its time-out may still
    // exit cleanly on the stop request; it did not answer, so it is no sign-in.
    if (ran.value().status == 0 && !ran.value().timedOut)
        return ProviderAvailability::ready(text(signedIn));
    return ProviderAvailability::unavailable(text(signInFirst));
}

QList<ModelOption> CodexProvider::availableModels(const QSCore::CancelToken& cancel) const
{
    const auto program = executable();
    if (!program)
        return {};
    const auto ran = ProcessRunner::run(
        {
            .executable = *program,
            .arguments = {QStringLiteral("debug"), QStringLiteral("models")},
            .environment = ProcessRunner::environment(m_options.homeFolder()),
            .timeout = m_options.queryTimeout,
            .limits = m_options.limits,
        },
        cancel);
    // A non-zero exit, a time-out or cut-off output gives no models, so a partial list is never
    // parsed.
    if (!ran.hasValue() || ran.value().status != 0 || ran.value().timedOut || ran.value().outputLimitReached)
        return {};
    return parseModels(ran.value().standardOutput);
}

AgentResult<AgentResponse> CodexProvider::run(const AgentRequest& request, const QSCore::CancelToken& cancel) const
{
    const auto program = executable();
    if (!program)
        return AgentError::notConfigured(text(notInstalledJob));
    // The model is checked before any folder is made, so a bad model fails without starting the
    // agent.
    if (auto problem = CLIText::modelProblem(m_connection.model))
        return *std::move(problem);

    // The schema, the pictures and the child's working folder all live inside the folder passed in
    // here.
    return withRunDirectory(
        [&](const QString& folder) -> AgentResult<AgentResponse> {
            const QDir dir(folder);
            const QString schemaPath = dir.filePath(text(schemaFile));
            if (auto error = writeFile(schemaPath, request.schema.toUtf8()))
                return *std::move(error);

            QStringList arguments = {QStringLiteral("exec")};
            for (qsizetype i = 0; i < request.images.size(); ++i) {
                const QSAgents::AgentImage& image = request.images.at(i);
                // Pictures are named screen-1, screen-2 and so on, plus each image's extension,
                // and are passed with --image in request order.
                const QString path = dir.filePath(QStringLiteral("screen-%1.%2").arg(i + 1).arg(image.fileExtension()));
                if (auto error = writeFile(path, image.data))
                    return *std::move(error);
                arguments << QStringLiteral("--image") << path;
            }
            // The fixed options come after the images, and the model and the final "-" come last.
            // web_search is passed in both cases, following the request's webAccess.
            arguments << QStringLiteral("-c")
                      << (request.webAccess ? QStringLiteral("web_search=\"live\"") : QStringLiteral("web_search=\"disabled\""))
                      << QStringLiteral("--json") << QStringLiteral("--output-schema") << schemaPath
                      << QStringLiteral("--sandbox") << QStringLiteral("read-only") << QStringLiteral("--skip-git-repo-check")
                      << QStringLiteral("--ephemeral") << QStringLiteral("--cd") << folder;
            // An empty model leaves the choice to the agent, and the response then names it "Codex
            // default".
            if (!m_connection.model.isEmpty())
                arguments << QStringLiteral("--model") << m_connection.model;
            arguments << QStringLiteral("-"); // the prompt comes on standard input

            // The system text and the prompt are joined by a blank line into one UTF-8 input,
            // which the runner writes to standard input.
            const auto ran = ProcessRunner::run(
                {
                    .executable = *program,
                    .arguments = arguments,
                    .input = (request.system + QStringLiteral("\n\n") + request.prompt).toUtf8(),
                    .directory = folder,
                    .environment = ProcessRunner::environment(m_options.homeFolder()),
                    .timeout = m_options.jobTimeout,
                    .limits = m_options.limits,
                },
                cancel);
            // The checks run in order: cancellation first, then start errors, then the time-out
            // and the output limit. Only a run that ended on its own is parsed.
            if (ran.isCancelled())
                return QSAgents::Cancelled{};
            if (ran.hasError())
                return ran.error();
            const auto& result = ran.value();
            // The partial output of a timed-out run is not parsed, even when it held an answer.
            if (result.timedOut)
                return AgentError::failed(text(tookTooLong));
            if (result.outputLimitReached)
                return AgentError::failed(text(tooMuchOutput));
            return parse(result.outputText(), result.errorText(), result.status, m_connection.model);
        },
        m_options.runFolderParent());
}

} // namespace QSAgentsCLI
