#pragma once

#include "agents/api_key_store.h"
#include "agents/api_transport.h"
#include "agents/memory_secret_store.h"
#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "ai_settings/provider_constructors.h"
#include "data/user_defaults.h"
#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/support/loopback_http_server.h"

#include <QTemporaryDir>

#include <memory>

namespace AISettingsViewTest {

// The vendors' API hosts, played by one loopback server speaking their wire
// format: the Anthropic, OpenAI, Gemini and chat-completions model lists,
// and answers to jobs. Every answer holds all three properties the
// connection test's checks look for, so each check passes unless the test
// scripts a failure.
class VendorServer {
public:
    VendorServer();
    ~VendorServer(); // lets a held model list go, so the server can stop

    // The model list every vendor answers with (the Anthropic form); by
    // default two models.
    void setModels(QByteArray anthropicList);
    // The answers to the next job requests, in order; the good answer after them.
    void answerNextJobs(QList<TestSupport::HttpAnswer> answers);
    // Holds model lists until `release`; the answer then goes out.
    void holdModelLists();
    void release();

    // The transport the HTTPS providers use here: their real requests, sent
    // to this server.
    QSAgents::APITransport transport() const;

    QList<TestSupport::HttpRequest> requests() const { return m_server.requests(); }
    // How many requests went to paths that start with `path`.
    int count(const QByteArray& path) const;

private:
    struct Script;
    TestSupport::LoopbackHttpServer m_server;
    std::shared_ptr<Script> m_script;
};

// The good answer of the Anthropic Messages API, with its token counts.
QByteArray messagesAnswer(const QByteArray& model = "claude-test-model", int inputTokens = 1200, int outputTokens = 300);

// Fake `claude` and `codex` command-line agents: shell scripts in a home
// folder of their own, where the providers look for them. They list models
// (Codex), answer jobs with one object that passes every check, and log
// each run's first argument.
class FakeAgents {
public:
    FakeAgents();

    QString home() const { return m_folder.filePath(QStringLiteral("home")); }
    // Where the providers find them, and a copy somewhere else (as an import
    // might name it).
    QString claudePath() const;
    QString codexPath() const;
    QString elsewherePath() const;

    // Replaces Codex's model list ("debug models" output).
    void setCodexModels(const QByteArray& json);
    // Makes Claude's jobs fail as a signed-out agent does.
    void signOutClaude();
    // The first arguments of every run of the tool ("claude", "codex", or
    // "imported" for the copy elsewhere), in order.
    QStringList runs(const QString& tool) const;

private:
    void writeScript(const QString& path, const QByteArray& body);
    QTemporaryDir m_folder;
};

// Everything a form needs, with real parts: the settings in a temporary
// file, keys in memory, the usage file in a temporary folder under a still
// clock, and the real providers pointed at the vendor server and the fake
// agents.
struct Bench {
    // `usageFile`, when given, is what ai-usage.json holds at the start.
    explicit Bench(const QByteArray& usageFile = {});

    Quillstar::ProviderConstructors constructors() const;
    void saveKey(const char* account, const char* key);
    std::optional<QString> savedKey(const char* account) const;
    // A second store over the same settings file, as the next start would read it.
    std::unique_ptr<Quillstar::AISettings> reread();

    AISettingsTest::ScopedInfoList info;
    QTemporaryDir folder;
    VendorServer vendor;
    FakeAgents agents;
    std::shared_ptr<QSAgents::MemorySecretStore> secrets = std::make_shared<QSAgents::MemorySecretStore>();
    Quillstar::UserDefaults defaults;
    AISettingsTest::StillClock clock;
    Quillstar::AIUsageStore usage;
    Quillstar::AISettings settings;
};

} // namespace AISettingsViewTest
