/*
 * Tests ResearchProvider::make against the fake constructor table. Each case plants a keyring key,
 * sets the model and tool path, and then expects one of two outcomes. Either exactly one
 * constructor ran, with the expected kind, the expected key and the whole connection, or make
 * returned a notConfigured error and no constructor ran at all. Cases that break several rules at
 * once fix the order of the checks: the key is checked before the model, and a tool path matters
 * only on a plan connection. A second test shows that plan mode of an API-only provider is refused
 * even when a key is given.
 */
#include "ai_settings/research_provider.h"

#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Quillstar;
using namespace AISettingsTest;
using QSAgents::AgentError;

namespace {

// Every user-facing sentence is compared exactly, so a wording change must be made here too.
const QString noKey = QStringLiteral("Add an API key in AI settings.");
const QString noModel = QStringLiteral("Enter a model in AI settings.");
const QString cannotResearch = QStringLiteral("This connection cannot search the web for research.");
const QString controlCharacters = QStringLiteral(
    "The API key contains a line break or another control character. Copy the key again and paste it as one line.");

// The title is the connection's display name, for example "Claude plan" for anthropic.plan.
QString badTool(const char* title)
{
    return QStringLiteral("The command-line tool set for ") + QString::fromLatin1(title)
        + QStringLiteral(" is not an executable file given by its full path. Clear the tool path in AI settings to "
                         "use the installed tool.");
}

// Tool paths of every kind, made in a temporary folder.
struct Tools {
    // Declared first because members are initialised in declaration order, and the initialisers
    // below call make, which writes into this folder.
    DataFolder folder;
    // Has the owner execute bit, so it is the only path a plan connection accepts.
    QString executable = make("bin/claude", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Lacks any execute bit, which drives the toolCannotRun case.
    QString plainFile = make("bin/notes.txt", QFile::ReadOwner | QFile::WriteOwner);
    // Exists as a folder only because make wrote files under bin first.
    QString directory = folder.path("bin");
    // Never written, so the path names nothing on disk.
    QString missing = folder.path("bin/gone");

    QString make(const char* name, QFile::Permissions permissions)
    {
        // A script header is enough: only the path and its permissions are checked, and the file
        // is never run.
        folder.write(name, "#!/bin/sh\n");
        QFile::setPermissions(folder.path(name), permissions);
        return folder.path(name);
    }
};

struct Case {
    const char* name;
    const char* connectionID;
    QString model = QStringLiteral("m1");
    QString toolPath;
    std::optional<QString> apiKey;   // the key handed in by the form
    std::optional<QByteArray> saved; // the key in the keyring
    bool requireModel = true;
    // Set by the missingConstructor case; it clears anthropicAPI in the table before make is
    // called.
    bool gap = false; // the kind has no constructor in this build
    // Built with this constructor and key, or refused with this error.
    const char* kind = nullptr;
    // Stays empty for plan connections: codexPlan passes the form key "ignored", yet no key
    // reaches the constructor.
    QString usedKey;
    std::optional<AgentError> error;
};

TEST(ResearchProvider, MapsEachConnectionToItsProviderAfterItsChecks)
{
    const Tools tools;
    // Every refusal in this test is notConfigured, so cases differ only in the sentence.
    const auto refused = [](const QString& text) { return AgentError::notConfigured(text); };
    // In the key cases, an empty form key counts as no key and does not fall back to the keyring.
    // Only the ends are trimmed, so an inner newline is refused as a control character. Keyring
    // bytes that are not valid UTF-8, such as 0xFF 0xFE, count as missing. keyBeforeModel has no
    // key and no model, and it yields the key sentence. blankModelForTheModelList passes a
    // whitespace-only model only because requireModel is false. A tool path is refused when it is
    // relative, missing, a folder, lacks an execute bit or is a ":/" resource path, and it is
    // ignored on an API key connection.
    const Case cases[] = {
        // The key: the form's when given, the keyring's otherwise, trimmed and checked.
        {.name = "noKeyAnywhere", .connectionID = "anthropic.apiKey", .error = refused(noKey)},
        {.name = "keyringKey",
         .connectionID = "anthropic.apiKey",
         .saved = "sk-ant",
         .kind = "anthropicAPI",
         .usedKey = "sk-ant"},
        {.name = "formKeyWins",
         .connectionID = "openAI.apiKey",
         .apiKey = "sk-form",
         .saved = "sk-saved",
         .kind = "openAIAPI",
         .usedKey = "sk-form"},
        {.name = "emptyFormKeyIsNoKey",
         .connectionID = "openAI.apiKey",
         .apiKey = "",
         .saved = "sk-saved",
         .error = refused(noKey)},
        {.name = "blankKeyringKey", .connectionID = "gemini.apiKey", .saved = " \n", .error = refused(noKey)},
        {.name = "keyringKeyIsTrimmed",
         .connectionID = "gemini.apiKey",
         .saved = "  sk-gem\n",
         .kind = "geminiAPI",
         .usedKey = "sk-gem"},
        {.name = "keyWithASecondLine",
         .connectionID = "gemini.apiKey",
         .saved = "sk-gem\nsk-other",
         .error = refused(controlCharacters)},
        {.name = "formKeyWithATab",
         .connectionID = "kimi.apiKey",
         .apiKey = "sk\tkimi",
         .error = refused(controlCharacters)},
        {.name = "unreadableKeyringKeyIsMissing",
         .connectionID = "deepSeek.apiKey",
         .saved = QByteArray("\xff\xfe", 2),
         .error = refused(noKey)},
        {.name = "deepSeek",
         .connectionID = "deepSeek.apiKey",
         .saved = "sk-ds",
         .kind = "chatCompletions",
         .usedKey = "sk-ds"},
        {.name = "kimi",
         .connectionID = "kimi.apiKey",
         .apiKey = "sk-kimi",
         .kind = "chatCompletions",
         .usedKey = "sk-kimi"},
        // The model, only on an API key, only when required; passed on untrimmed.
        {.name = "blankModel",
         .connectionID = "anthropic.apiKey",
         .model = " \n ",
         .saved = "k",
         .error = refused(noModel)},
        {.name = "blankModelForTheModelList",
         .connectionID = "anthropic.apiKey",
         .model = " \n ",
         .saved = "k",
         .requireModel = false,
         .kind = "anthropicAPI",
         .usedKey = "k"},
        {.name = "keyBeforeModel", .connectionID = "anthropic.apiKey", .model = "", .error = refused(noKey)},
        {.name = "planNeedsNoModelOrKey", .connectionID = "anthropic.plan", .model = "", .kind = "claudeCode"},
        {.name = "codexPlan", .connectionID = "openAI.plan", .model = "", .apiKey = "ignored", .kind = "codex"},
        // A tool path runs only as the full path of an executable file.
        {.name = "executableTool",
         .connectionID = "anthropic.plan",
         .toolPath = tools.executable,
         .kind = "claudeCode"},
        {.name = "relativeTool",
         .connectionID = "anthropic.plan",
         .toolPath = "claude",
         .error = refused(badTool("Claude plan"))},
        {.name = "dotRelativeTool",
         .connectionID = "openAI.plan",
         .toolPath = "./bin/codex",
         .error = refused(badTool("OpenAI plan"))},
        {.name = "missingTool",
         .connectionID = "anthropic.plan",
         .toolPath = tools.missing,
         .error = refused(badTool("Claude plan"))},
        {.name = "toolIsAFolder",
         .connectionID = "anthropic.plan",
         .toolPath = tools.directory,
         .error = refused(badTool("Claude plan"))},
        {.name = "toolCannotRun",
         .connectionID = "anthropic.plan",
         .toolPath = tools.plainFile,
         .error = refused(badTool("Claude plan"))},
        {.name = "resourcePathIsNotAFile",
         .connectionID = "anthropic.plan",
         .toolPath = ":/claude",
         .error = refused(badTool("Claude plan"))},
        {.name = "apiKeyConnectionIgnoresAToolPath",
         .connectionID = "anthropic.apiKey",
         .toolPath = "claude",
         .saved = "k",
         .kind = "anthropicAPI",
         .usedKey = "k"},
        // A kind this build has no provider for.
        {.name = "missingConstructor",
         .connectionID = "anthropic.apiKey",
         .saved = "k",
         .gap = true,
         .error = refused("Claude API is not available in this version of Quillstar.")},
    };

    // Each case builds a fresh secret store and fake table, so no key or build record leaks
    // between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto secrets = std::make_shared<QSAgents::MemorySecretStore>();
        const QSAgents::APIKeyStore keys(QString::fromLatin1(QSAgents::aiKeyService), secrets);
        QSCore::AIConnection connection = connectionOf(c.connectionID, 5.0, 1.0, 2.0);
        connection.model = c.model;
        connection.executablePath = c.toolPath;
        // Writes the raw bytes into the keyring under the connection's account, bypassing save, so
        // that blank, multi-line and non-UTF-8 keys can be stored.
        if (c.saved)
            secrets->plant(keys.service(), connection.key().keychainAccount(), *c.saved);
        FakeProviders fakes;
        ProviderConstructors constructors = fakes.constructors();
        // Only the table changes: the connection and key are valid, so the failure can come only
        // from the missing constructor.
        if (c.gap)
            constructors.anthropicAPI = nullptr;

        const auto made = ResearchProvider::make(connection, c.apiKey, c.requireModel, constructors, keys);

        if (c.error) {
            ASSERT_TRUE(made.hasError());
            EXPECT_EQ(made.error(), *c.error);
            // A refusal happens before any constructor is called, so nothing may have been built.
            EXPECT_TRUE(fakes.built().isEmpty());
            continue;
        }
        ASSERT_TRUE(made.hasValue());
        ASSERT_EQ(fakes.built().size(), 1);
        const FakeProviders::Built built = fakes.built().first();
        EXPECT_EQ(built.kind, c.kind);
        EXPECT_EQ(built.apiKey, c.usedKey);
        // The connection reaches the constructor unchanged, model included;
        // blankModelForTheModelList still carries " \n " here.
        EXPECT_EQ(built.connection, connection); // handed over whole
        EXPECT_EQ(made.value()->connection(), connection);
    }
}

TEST(ResearchProvider, PlanModeOfAnAPIOnlyProviderCannotResearch)
{
    // All three providers exist only with an API key; in plan mode make must refuse, even with the
    // form key "k" supplied.
    for (const auto provider : {QSCore::AIProvider::gemini, QSCore::AIProvider::deepSeek, QSCore::AIProvider::kimi}) {
        const QSCore::ConnectionKey key{provider, QSCore::ConnectionMode::plan};
        const auto connection = QSCore::AIConnection::defaults(key);
        FakeProviders fakes;
        const QSAgents::APIKeyStore keys("service", std::make_shared<QSAgents::MemorySecretStore>());
        const auto made = ResearchProvider::make(connection, QStringLiteral("k"), true, fakes.constructors(), keys);
        ASSERT_TRUE(made.hasError()) << key.id().toStdString();
        EXPECT_EQ(made.error(), AgentError::notConfigured(cannotResearch));
    }
}

} // namespace
