/*
 * Builds the bench for the AI settings view tests. A local HTTP server is scripted to act as a
 * vendor's model list and messages endpoints, and shell scripts stand in for the claude and codex
 * command-line tools. Bench wires both into AISettings through provider constructors. VendorServer
 * shares one Script with its request handler, so tests can swap the model list, queue answers for
 * POSTs or hold GET replies until release(). The fake tools append their first argument to a
 * per-tool log that runs() reads back.
 */
#include "tests/app/ai_settings/ai_settings_view_fixture.h"

#include "agents/anthropic_api_provider.h"
#include "agents/chat_completions_provider.h"
#include "agents/gemini_api_provider.h"
#include "agents/openai_api_provider.h"
#include "agents_cli/claude_code_provider.h"
#include "agents_cli/codex_provider.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSemaphore>

namespace AISettingsViewTest {

using TestSupport::HttpAnswer;
using TestSupport::HttpRequest;

namespace {

// Default reply to every GET: two models, with has_more false.
const QByteArray twoModels = R"({"data":[{"id":"claude-test-model","display_name":"Claude Test"},)"
                             R"({"id":"claude-other-model","display_name":"Claude Other"}],"has_more":false})";

// One object that answers every check of the connection test.
const QByteArray everyAnswer = R"({"word":"ok","answer":"Sequoia","color":"red"})";

} // namespace

// Owned jointly by the server and its handler lambda through a shared_ptr. The mutex guards every
// field that the test methods write and the handler reads.
struct VendorServer::Script {
    QMutex mutex;
    QByteArray models = twoModels;
    QList<HttpAnswer> failures;
    // While true, each GET waits on released before it answers.
    bool holding = false;
    QSemaphore released;
};

VendorServer::VendorServer() : m_script(std::make_shared<Script>())
{
    // State is copied out under the lock and the reply is built after unlocking. Otherwise a GET
    // blocked on the semaphore would keep the mutex held and stall setModels() and release().
    m_server.setHandler([script = m_script](const HttpRequest& request) {
        bool hold = false;
        QByteArray models;
        std::optional<HttpAnswer> failure;
        {
            QMutexLocker lock(&script->mutex);
            hold = script->holding;
            models = script->models;
            // Only POSTs use up queued answers, one per request in queue order. Once the queue is
            // empty, POSTs fall through to the normal messages reply.
            if (request.method == "POST" && !script->failures.isEmpty())
                failure = script->failures.takeFirst();
        }
        // Any method other than GET is answered as a messages request.
        if (request.method == "GET") {
            if (hold)
                script->released.acquire();
            return HttpAnswer::json(models);
        }
        if (failure)
            return *failure;
        return HttpAnswer::json(messagesAnswer());
    });
}

VendorServer::~VendorServer()
{
    // Wakes any GET still held, so a blocked handler cannot hang teardown.
    release();
}

QByteArray messagesAnswer(const QByteArray& model, int inputTokens, int outputTokens)
{
    QByteArray text = everyAnswer;
    // everyAnswer is placed inside a JSON string value, so its quotes are escaped. For example,
    // {"word":"ok"} becomes {\"word\":\"ok\"}.
    text.replace('"', "\\\"");
    return R"({"id":"msg_1","type":"message","role":"assistant","model":")" + model
        + R"(","stop_reason":"end_turn","content":[{"type":"text","text":")" + text
        + R"("}],"usage":{"input_tokens":)" + QByteArray::number(inputTokens) + R"(,"output_tokens":)"
        + QByteArray::number(outputTokens) + "}}";
}

void VendorServer::setModels(QByteArray anthropicList)
{
    QMutexLocker lock(&m_script->mutex);
    m_script->models = std::move(anthropicList);
}

void VendorServer::answerNextJobs(QList<HttpAnswer> answers)
{
    QMutexLocker lock(&m_script->mutex);
    m_script->failures = std::move(answers);
}

void VendorServer::holdModelLists()
{
    QMutexLocker lock(&m_script->mutex);
    m_script->holding = true;
}

void VendorServer::release()
{
    {
        QMutexLocker lock(&m_script->mutex);
        m_script->holding = false;
    }
    // Adds 16 permits, so up to 16 GETs held at once are let through.
    m_script->released.release(16);
}

QSAgents::APITransport VendorServer::transport() const
{
    // Keeps the path and query of each provider request but sends it over plain http to this
    // server's loopback port.
    return [port = m_server.port()](const QSAgents::APIRequest& request, const QSCore::CancelToken& cancel) {
        QSAgents::APIRequest local = request;
        local.url.setScheme(QStringLiteral("http"));
        local.url.setHost(QStringLiteral("127.0.0.1"));
        local.url.setPort(port);
        return QSAgents::defaultAPITransport(local, cancel);
    };
}

// Counts recorded requests by path prefix. For example, "/v1" matches every path that starts with
// it.
int VendorServer::count(const QByteArray& path) const
{
    int n = 0;
    for (const HttpRequest& request : m_server.requests())
        if (request.path().startsWith(path))
            ++n;
    return n;
}

// --- Agents -----------------------------------------------------------------

namespace {

// The "auth" subcommand reports logged in. Any other call drains stdin and then either fails with
// a login error and exit 1, when the claude-signed-out marker exists, or prints one result line
// with structured output and token usage.
const QByteArray claudeBody = R"SH(
echo "$1" >> "$LOG/$NAME"
case "$1" in
  auth) echo '{"loggedIn":true}' ;;
  *)
    cat > /dev/null
    if [ -e "$LOG/claude-signed-out" ]; then echo 'Invalid API key · Please run /login' >&2; exit 1; fi
    echo '{"type":"result","is_error":false,"result":"","structured_output":{"word":"ok","answer":"Sequoia","color":"red"},"usage":{"input_tokens":40,"output_tokens":5},"modelUsage":{"claude-sonnet":{"outputTokens":5}}}'
    ;;
esac
)SH";

// The "debug" subcommand prints whatever file setCodexModels() last wrote. Any other call drains
// stdin and emits an agent message followed by a usage line.
const QByteArray codexBody = R"SH(
echo "$1" >> "$LOG/$NAME"
case "$1" in
  debug) cat "$LOG/codex-models" ;;
  login) echo 'Logged in using ChatGPT' ;;
  *)
    cat > /dev/null
    echo '{"type":"item.completed","item":{"id":"i","type":"agent_message","text":"{\"word\":\"ok\"}"}}'
    echo '{"type":"turn.completed","usage":{"input_tokens":30,"output_tokens":4}}'
    ;;
esac
)SH";

// One model is listed and one is hidden, so visibility filtering can be tested.
const QByteArray codexModels = R"({"models":[{"slug":"gpt-test","display_name":"GPT Test","visibility":"list","priority":1},)"
                               R"({"slug":"gpt-hidden","display_name":"Hidden","visibility":"hide","priority":2}]})";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A partial write counts as a failure too, and qFatal stops the whole test run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

FakeAgents::FakeAgents()
{
    const QString log = m_folder.filePath(QStringLiteral("log"));
    QDir().mkpath(log);
    // Each script starts with a header that sets LOG to this folder's log directory and NAME to
    // its log file. That way each script's runs land in its own file.
    const auto head = [&](const char* name) { return "#!/bin/sh\nLOG='" + log.toUtf8() + "'\nNAME=" + name + "\n"; };
    writeScript(claudePath(), head("claude") + claudeBody);
    writeScript(codexPath(), head("codex") + codexBody);
    // Same body as the claude script, but placed outside the fake home and logging under
    // "imported", so its runs stay separate.
    writeScript(elsewherePath(), head("imported") + claudeBody);
    setCodexModels(codexModels);
}

QString FakeAgents::claudePath() const
{
    return QDir(home()).filePath(QStringLiteral(".local/bin/claude"));
}

QString FakeAgents::codexPath() const
{
    return QDir(home()).filePath(QStringLiteral(".local/bin/codex"));
}

QString FakeAgents::elsewherePath() const
{
    return m_folder.filePath(QStringLiteral("imported/claude"));
}

void FakeAgents::writeScript(const QString& path, const QByteArray& body)
{
    writeFile(path, body);
    // Owner-only read, write and execute, which is enough for the providers to run it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void FakeAgents::setCodexModels(const QByteArray& json)
{
    writeFile(m_folder.filePath(QStringLiteral("log/codex-models")), json);
}

void FakeAgents::signOutClaude()
{
    // The script checks only that this empty marker exists.
    writeFile(m_folder.filePath(QStringLiteral("log/claude-signed-out")), {});
}

QStringList FakeAgents::runs(const QString& tool) const
{
    QFile file(m_folder.filePath(QStringLiteral("log/") + tool));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Returns each logged first argument in call order. The result is empty if the tool never ran,
    // because then no log file exists.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// --- Bench ------------------------------------------------------------------

namespace {

QString usageFile(const QTemporaryDir& folder, const QByteArray& bytes)
{
    const QString path = folder.filePath(QStringLiteral("ai-usage.json"));
    // With no bytes, no file is written, but the path is still returned, so usage starts without a
    // file.
    if (!bytes.isEmpty())
        writeFile(path, bytes);
    return path;
}

} // namespace

Bench::Bench(const QByteArray& usageBytes)
    : defaults(folder.filePath(QStringLiteral("settings.json"))), usage(usageFile(folder, usageBytes), clock.clock()),
      settings(defaults, QSAgents::APIKeyStore(QString::fromLatin1(QSAgents::aiKeyService), secrets), constructors())
{
}

// API providers are built with the vendor transport, which points them at the local server. CLI
// providers get the stored path source, the fake home and a run parent inside the bench folder.
Quillstar::ProviderConstructors Bench::constructors() const
{
    const QSAgents::APITransport transport = vendor.transport();
    QSAgentsCLI::CLIProviderOptions options;
    options.home = agents.home();
    options.runParent = folder.path();
    // The std::type_identity tag carries a provider type into the generic lambda, so one factory
    // shape serves all four API vendors.
    const auto withKey = [transport](auto tag) {
        using Provider = typename decltype(tag)::type;
        return [transport](const QSCore::AIConnection& connection, const QString& key) -> QSAgents::AgentProviderPtr {
            return std::make_shared<const Provider>(connection, key, transport);
        };
    };
    const auto withTool = [options](auto tag) {
        using Provider = typename decltype(tag)::type;
        return [options](const QSCore::AIConnection& connection) -> QSAgents::AgentProviderPtr {
            return std::make_shared<const Provider>(connection, QSAgentsCLI::PathSource::stored, options);
        };
    };
    Quillstar::ProviderConstructors constructors;
    constructors.anthropicAPI = withKey(std::type_identity<QSAgents::AnthropicAPIProvider>{});
    constructors.openAIAPI = withKey(std::type_identity<QSAgents::OpenAIAPIProvider>{});
    constructors.geminiAPI = withKey(std::type_identity<QSAgents::GeminiAPIProvider>{});
    constructors.chatCompletions = withKey(std::type_identity<QSAgents::ChatCompletionsProvider>{});
    constructors.claudeCode = withTool(std::type_identity<QSAgentsCLI::ClaudeCodeProvider>{});
    constructors.codex = withTool(std::type_identity<QSAgentsCLI::CodexProvider>{});
    return constructors;
}

void Bench::saveKey(const char* account, const char* key)
{
    const QSAgents::APIKeyStore keys(QString::fromLatin1(QSAgents::aiKeyService), secrets);
    // A falsy result from save means the key was stored. ASSERT_FALSE only returns from this
    // helper, so callers keep running after a failure.
    ASSERT_FALSE(keys.save(QString::fromLatin1(key), QString::fromLatin1(account)));
}

std::optional<QString> Bench::savedKey(const char* account) const
{
    const QSAgents::APIKeyStore keys(QString::fromLatin1(QSAgents::aiKeyService), secrets);
    return keys.key(QString::fromLatin1(account));
}

// Builds a fresh AISettings from the same settings file and secrets, so tests can check what was
// persisted.
std::unique_ptr<Quillstar::AISettings> Bench::reread()
{
    return std::make_unique<Quillstar::AISettings>(
        defaults, QSAgents::APIKeyStore(QString::fromLatin1(QSAgents::aiKeyService), secrets), constructors());
}

} // namespace AISettingsViewTest
