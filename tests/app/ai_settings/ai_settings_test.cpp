#include "ai_settings/ai_settings.h"

#include "ai_settings/metered_provider.h"
#include "ai_settings/routed_provider.h"
#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quillstar;
using namespace AISettingsTest;
using QSAgents::AgentError;
using Field = AISettingsKeys::Field;

namespace {

const QString chooseConnection = QStringLiteral("Choose an AI connection.");
const QString choosePlanning = QStringLiteral("Choose a planning connection.");
const QString invalidBudget = QStringLiteral("A token budget needs a positive amount and both token prices.");
const QString invalidPrice = QStringLiteral("Token prices must be zero or greater.");
const QString noKey = QStringLiteral("Add an API key in AI settings.");
constexpr double infinity = std::numeric_limits<double>::infinity();

// Settings over a temporary defaults file and an in-memory keyring, with
// scripted providers in place of the real ones.
struct Settings {
    ScopedInfoList info;
    DataFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    std::shared_ptr<QSAgents::MemorySecretStore> secrets = std::make_shared<QSAgents::MemorySecretStore>();
    QSAgents::APIKeyStore keys{QString::fromLatin1(QSAgents::aiKeyService), secrets};
    FakeProviders fakes;

    std::unique_ptr<AISettings> open() { return std::make_unique<AISettings>(defaults, keys, fakes.constructors()); }

    void saveKey(const char* account, const char* key) { ASSERT_FALSE(keys.save(key, account)); }
    std::optional<QString> key(const char* account) const { return keys.key(account); }

    // Every stored value but the one left out, to show what a call did not write.
    QString snapshot(const QString& leftOut = {}) const
    {
        QString text;
        for (const QString& key : defaults.keys())
            if (key != leftOut)
                text += key + QLatin1Char('=') + QString::number(defaults.value(key)->index()) + QLatin1Char(';')
                    + defaults.string(key).value_or(QString::number(defaults.real(key).value_or(-1)))
                    + QLatin1Char('\n');
        return text + QString::number(secrets->count());
    }
};

// The connection ids of a route, in order.
QStringList route(const QSAgents::AgentProviderPtr& provider)
{
    QStringList ids;
    if (const auto* routed = dynamic_cast<const RoutedProvider*>(provider.get()))
        for (const auto& p : routed->providers()) {
            EXPECT_NE(dynamic_cast<const MeteredProvider*>(p.get()), nullptr) << "every connection is metered";
            ids.append(p->connection().id);
        }
    else if (dynamic_cast<const MeteredProvider*>(provider.get()))
        ids.append(QStringLiteral("metered:") + provider->connection().id);
    return ids;
}

TEST(AISettings, StartsFromNothing)
{
    Settings s;
    const auto settings = s.open();
    EXPECT_EQ(settings->selectedID(), "anthropic.plan");
    EXPECT_EQ(settings->model(), "");
    EXPECT_EQ(settings->fallbackID(), "");
    EXPECT_EQ(settings->planningID(), "");
    EXPECT_EQ(settings->key(), (QSCore::ConnectionKey{QSCore::AIProvider::anthropic, QSCore::ConnectionMode::plan}));
    EXPECT_EQ(settings->label(), "Claude plan");
    EXPECT_EQ(settings->planningLabel(), "Claude plan");
    EXPECT_EQ(settings->routingSignature(), "anthropic.plan|||");
    // Reading writes nothing, and the development build's settings are not taken over here.
    EXPECT_TRUE(s.defaults.keys().isEmpty());
}

TEST(AISettings, ChoicesAreTheConnectionsThatResearchTheWeb)
{
    QStringList ids;
    for (const auto& key : AISettings::choices())
        ids.append(key.id());
    EXPECT_EQ(ids,
              (QStringList{"anthropic.plan", "openAI.plan", "anthropic.apiKey", "openAI.apiKey", "gemini.apiKey"}));
}

TEST(AISettings, ReadsStoredValuesAsTheyAre)
{
    Settings s;
    s.defaults.set("research.connection", QString("deepSeek.apiKey"));
    s.defaults.set("research.model.deepSeek.apiKey", QString("deepseek-v4-pro"));
    s.defaults.set("research.budget.openAI.apiKey", qint64(12));
    s.defaults.set("research.inputPrice.openAI.apiKey", QString("1.5")); // text is not a number
    s.defaults.set("research.outputPrice.openAI.apiKey", true);
    s.defaults.set("research.model.openAI.apiKey", 5.0);
    const auto settings = s.open();
    EXPECT_EQ(settings->selectedID(), "deepSeek.apiKey");
    EXPECT_EQ(settings->model(), "deepseek-v4-pro");
    EXPECT_FALSE(settings->key());
    EXPECT_EQ(settings->label(), "Not configured");
    DataFolder usageFolder;
    AIUsageStore usage(usageFolder.path("ai-usage.json"));
    const auto provider = settings->provider(usage);
    ASSERT_TRUE(provider.hasError());
    EXPECT_EQ(provider.error(), AgentError::notConfigured(chooseConnection));
    EXPECT_EQ(s.defaults.string("research.connection"), QString("deepSeek.apiKey"));

    EXPECT_EQ(settings->number(Field::budget, "openAI.apiKey"), 12.0);
    EXPECT_EQ(settings->number(Field::inputPrice, "openAI.apiKey"), std::nullopt);
    EXPECT_EQ(settings->number(Field::outputPrice, "openAI.apiKey"), std::nullopt);
    EXPECT_EQ(settings->modelFor("openAI.apiKey"), "");
}

struct LabelCase {
    const char* research;
    const char* fallback;
    const char* planning;
    const char* label;
    const char* planningLabel;
};

TEST(AISettings, LabelsNameTheRoute)
{
    const LabelCase cases[] = {
        {"anthropic.plan", "openAI.apiKey", "", "Claude plan, or OpenAI API if needed",
         "Claude plan, or OpenAI API if needed"},
        {"openAI.apiKey", "openAI.apiKey", "", "OpenAI API", "OpenAI API"}, // a fallback equal to the research one
        {"openAI.apiKey", "kimi.apiKey", "kimi.apiKey", "OpenAI API", "Kimi API"},       // not a research choice
        {"openAI.apiKey", "unknown", "deepseek.apiKey", "OpenAI API", "Not configured"}, // letter case matters
        {"gemini.plan", "anthropic.plan", "openAI.plan", "Not configured, or Claude plan if needed", "OpenAI plan"},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.research);
        Settings s;
        s.defaults.set("research.connection", QString(c.research));
        s.defaults.set("research.fallback", QString(c.fallback));
        s.defaults.set("planning.connection", QString(c.planning));
        const auto settings = s.open();
        EXPECT_EQ(settings->label(), c.label);
        EXPECT_EQ(settings->planningLabel(), c.planningLabel);
    }
}

struct SignatureCase {
    const char* name;
    QList<std::pair<const char*, const char*>> stored;
    const char* signature;
};

TEST(AISettings, RoutingSignatureNamesEverythingTheRouteDependsOn)
{
    const SignatureCase cases[] = {
        {"apiKeyWithoutFallback",
         {{"research.connection", "anthropic.apiKey"}, {"research.model.anthropic.apiKey", "m1"}},
         "anthropic.apiKey|m1||"},
        {"researchToolPath",
         {{"research.connection", "anthropic.plan"},
          {"research.model.anthropic.plan", "m1"},
          {"research.executablePath.anthropic.plan", "/opt/tool"}},
         "anthropic.plan|m1|||/opt/tool|"},
        {"fallbackWithItsModel",
         {{"research.connection", "openAI.apiKey"},
          {"research.model.openAI.apiKey", "m1"},
          {"research.fallback", "anthropic.plan"},
          {"research.model.anthropic.plan", "m2"}},
         "openAI.apiKey|m1|anthropic.plan|m2"},
        {"toolPathOnlyForTheFallback",
         {{"research.connection", "openAI.apiKey"},
          {"research.model.openAI.apiKey", "m1"},
          {"research.fallback", "openAI.plan"},
          {"research.executablePath.openAI.plan", "/usr/bin/codex"}},
         "openAI.apiKey|m1|openAI.plan|||/usr/bin/codex"},
        {"modelStoredUnderAnEmptyIdCountsForNoFallback",
         {{"research.connection", "openAI.apiKey"}, {"research.model.", "stray"}},
         "openAI.apiKey|||stray"},
    };
    for (const SignatureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        for (const auto& [key, value] : c.stored)
            s.defaults.set(key, QString(value));
        EXPECT_EQ(s.open()->routingSignature(), QString::fromLatin1(c.signature));
    }
}

struct SaveCase {
    const char* name;
    AISettings::Entry entry;
    QString fallbackID;
    std::optional<AgentError> error;
};

TEST(AISettings, SaveRefusesBadValuesAndWritesNothing)
{
    const auto entry = [](const char* id, std::optional<double> budget, std::optional<double> in,
                          std::optional<double> out) { return AISettings::Entry{id, "m", "", budget, in, out}; };
    const auto refused = [](const QString& text) { return AgentError::notConfigured(text); };
    const SaveCase cases[] = {
        {"notAResearchChoice", entry("kimi.apiKey", {}, {}, {}), "", refused(chooseConnection)},
        {"noConnection", entry("", {}, {}, {}), "", refused(chooseConnection)},
        {"wrongLetterCase", entry("openai.apiKey", {}, {}, {}), "", refused(chooseConnection)},
        {"zeroBudget", entry("openAI.apiKey", 0, 1, 1), "", refused(invalidBudget)},
        {"negativeBudget", entry("openAI.apiKey", -1, 1, 1), "", refused(invalidBudget)},
        {"infiniteBudget", entry("openAI.apiKey", infinity, 1, 1), "", refused(invalidBudget)},
        {"nanBudget", entry("openAI.apiKey", std::nan(""), 1, 1), "", refused(invalidBudget)},
        {"budgetWithOnePrice", entry("openAI.apiKey", 5, 1, {}), "", refused(invalidBudget)},
        {"budgetWithoutPrices", entry("openAI.apiKey", 5, {}, {}), "", refused(invalidBudget)},
        {"budgetCheckedBeforePrices", entry("openAI.apiKey", 0, -1, 1), "", refused(invalidBudget)},
        {"negativePrice", entry("openAI.apiKey", {}, -0.01, {}), "", refused(invalidPrice)},
        {"negativePriceWithBudget", entry("openAI.apiKey", 5, 1, -1), "", refused(invalidPrice)},
        {"infinitePrice", entry("openAI.apiKey", {}, {}, infinity), "", refused(invalidPrice)},
        {"keyWithALineBreak",
         {"openAI.apiKey", "m", "sk-1\nsk-2", {}, {}, {}},
         "",
         refused("The API key contains a line break or another control character. Copy the key again and paste it "
                 "as one line.")},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.defaults.set("research.connection", QString("anthropic.plan"));
        s.defaults.set("research.budget.openAI.apiKey", 7.0);
        const auto settings = s.open();
        QSignalSpy changed(settings.get(), &AISettings::changed);
        const QString before = s.snapshot();
        EXPECT_EQ(settings->save(c.entry, c.fallbackID), c.error);
        EXPECT_EQ(s.snapshot(), before);
        EXPECT_EQ(settings->selectedID(), "anthropic.plan");
        EXPECT_EQ(changed.count(), 0);
    }
}

TEST(AISettings, SaveStoresTheResearchConnection)
{
    Settings s;
    s.defaults.set("research.budget.openAI.apiKey", 7.0);
    const auto settings = s.open();
    QSignalSpy changed(settings.get(), &AISettings::changed);

    // Prices without a budget; the key is saved as the connection test sends it.
    ASSERT_FALSE(settings->save({"openAI.apiKey", " gpt model ", "  sk-open\n", {}, 2.5, -0.0}, "anthropic.plan"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings->selectedID(), "openAI.apiKey");
    EXPECT_EQ(settings->model(), " gpt model ");
    EXPECT_EQ(settings->fallbackID(), "anthropic.plan");
    EXPECT_EQ(s.defaults.string("research.connection"), QString("openAI.apiKey"));
    EXPECT_EQ(s.defaults.string("research.model.openAI.apiKey"), QString(" gpt model "));
    EXPECT_EQ(s.defaults.string("research.fallback"), QString("anthropic.plan"));
    EXPECT_FALSE(s.defaults.contains("research.budget.openAI.apiKey"));
    EXPECT_EQ(s.defaults.value("research.inputPrice.openAI.apiKey"), UserDefaults::Value(2.5));
    EXPECT_EQ(s.defaults.real("research.outputPrice.openAI.apiKey"), 0.0);
    EXPECT_EQ(s.key("openAI"), QString("sk-open"));
    EXPECT_EQ(settings->label(), "OpenAI API, or Claude plan if needed");

    // A fallback equal to the research connection is none; an empty key keeps the saved one.
    ASSERT_FALSE(settings->save({"openAI.apiKey", "m2", "   ", 10.0, 1.0, 2.0}, "openAI.apiKey"));
    EXPECT_EQ(settings->fallbackID(), "");
    EXPECT_EQ(s.defaults.string("research.fallback"), QString(""));
    EXPECT_EQ(s.defaults.real("research.budget.openAI.apiKey"), 10.0);
    EXPECT_EQ(s.key("openAI"), QString("sk-open"));

    // A plan connection stores no key; an unrecognised fallback is kept and ignored.
    ASSERT_FALSE(settings->save({"anthropic.plan", "", "sk-ant", {}, {}, {}}, "nowhere"));
    EXPECT_EQ(s.key("anthropic"), std::nullopt);
    EXPECT_EQ(settings->fallbackID(), "nowhere");
    EXPECT_EQ(settings->label(), "Claude plan");
    EXPECT_EQ(changed.count(), 3);

    // What was saved is what a new instance reads.
    const AISettings reread(s.defaults, s.keys, s.fakes.constructors());
    EXPECT_EQ(reread.selectedID(), "anthropic.plan");
    EXPECT_EQ(reread.fallbackID(), "nowhere");
}

TEST(AISettings, AKeyringFailureWritesNothing)
{
    Settings s;
    const auto settings = s.open();
    s.secrets->failWith(QSAgents::APIKeyStoreError{-25308, "User interaction is not allowed."});
    const QString before = s.snapshot();
    EXPECT_EQ(settings->save({"gemini.apiKey", "g", "sk-gem", {}, {}, {}}, ""),
              AgentError::failed("Keyring couldn't save the key: User interaction is not allowed."));
    EXPECT_EQ(settings->savePlanning({"kimi.apiKey", "k", "sk-kimi", {}, {}, {}}),
              AgentError::failed("Keyring couldn't save the key: User interaction is not allowed."));
    EXPECT_EQ(s.snapshot(), before);
    EXPECT_EQ(settings->selectedID(), "anthropic.plan");
    EXPECT_EQ(settings->planningID(), "");
}

TEST(AISettings, SavePlanningSharesTheConnectionsValues)
{
    Settings s;
    const auto settings = s.open();
    ASSERT_FALSE(settings->save({"openAI.apiKey", "research-model", "", {}, {}, {}}, ""));

    // Any of the seven may plan, DeepSeek and Kimi included.
    EXPECT_EQ(settings->save({"kimi.apiKey", "k", "", {}, {}, {}}, ""), AgentError::notConfigured(chooseConnection));
    ASSERT_FALSE(settings->savePlanning({"kimi.apiKey", "kimi-k3.1-pro", " sk-kimi ", 3.0, 1.0, 2.0}));
    EXPECT_EQ(settings->planningID(), "kimi.apiKey");
    EXPECT_EQ(settings->planningLabel(), "Kimi API");
    EXPECT_EQ(s.defaults.string("research.model.kimi.apiKey"), QString("kimi-k3.1-pro"));
    EXPECT_EQ(s.defaults.real("research.budget.kimi.apiKey"), 3.0);
    EXPECT_EQ(s.key("kimi"), QString("sk-kimi"));
    EXPECT_EQ(s.defaults.string("research.connection"), QString("openAI.apiKey"));

    // Planning with the research connection changes its stored model, not the published one.
    ASSERT_FALSE(settings->savePlanning({"openAI.apiKey", "planning-model", "", {}, {}, {}}));
    EXPECT_EQ(s.defaults.string("research.model.openAI.apiKey"), QString("planning-model"));
    EXPECT_EQ(settings->model(), "research-model");

    EXPECT_EQ(settings->savePlanning({"nowhere", "", "", {}, {}, {}}), AgentError::notConfigured(choosePlanning));
    EXPECT_EQ(settings->savePlanning({"openAI.apiKey", "", "", 0, 1, 1}), AgentError::notConfigured(invalidBudget));
    EXPECT_EQ(settings->planningID(), "openAI.apiKey");

    // An empty id turns planning off without any check and writes nothing else.
    const QString before = s.snapshot("planning.connection");
    ASSERT_FALSE(settings->savePlanning({"", "ignored", "sk-x\n\n", -5, -1, {}}));
    EXPECT_EQ(settings->planningID(), "");
    EXPECT_EQ(s.defaults.string("planning.connection"), QString(""));
    EXPECT_EQ(s.snapshot("planning.connection"), before);
}

TEST(AISettings, AToolPathFromAnImportCanBeClearedAndRoutesNoLonger)
{
    Settings s;
    s.defaults.set("research.connection", QString("anthropic.plan"));
    s.defaults.set("research.executablePath.anthropic.plan", QString("bin/claude"));
    const auto settings = s.open();
    DataFolder usageFolder;
    AIUsageStore usage(usageFolder.path("ai-usage.json"));
    const auto refused = settings->provider(usage);
    ASSERT_TRUE(refused.hasError());
    EXPECT_TRUE(refused.error().description().startsWith("The command-line tool set for Claude plan is not"));
    EXPECT_EQ(settings->executablePathFor("anthropic.plan"), "bin/claude");

    QSignalSpy changed(settings.get(), &AISettings::changed);
    settings->clearExecutablePath("anthropic.plan");
    settings->clearExecutablePath("anthropic.plan");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(settings->routingSignature(), "anthropic.plan|||");
    EXPECT_TRUE(settings->provider(usage).hasValue());
}

struct RouteCase {
    const char* name;
    const char* research;
    const char* fallback;
    QList<const char*> keys; // providers whose API key is saved
    QStringList route;       // or
    std::optional<AgentError> error;
};

TEST(AISettings, ProviderRoutesTheResearchConnectionThenItsFallback)
{
    const RouteCase cases[] = {
        {"both", "openAI.apiKey", "anthropic.plan", {"openAI"}, {"openAI.apiKey", "anthropic.plan"}},
        {"onlyTheFallbackCanBeBuilt", "openAI.apiKey", "anthropic.plan", {}, {"anthropic.plan"}},
        {"onlyTheResearchConnection", "anthropic.plan", "gemini.apiKey", {}, {"anthropic.plan"}},
        {"neitherGivesTheFirstError", "openAI.apiKey", "gemini.apiKey", {}, {}, AgentError::notConfigured(noKey)},
        {"fallbackEqualToResearch", "openAI.plan", "openAI.plan", {}, {"openAI.plan"}},
        {"fallbackNotAChoice", "openAI.plan", "kimi.apiKey", {"kimi"}, {"openAI.plan"}},
        {"researchNotAChoice", "kimi.apiKey", "openAI.plan", {"kimi"}, {}, AgentError::notConfigured(chooseConnection)},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s;
        s.defaults.set("research.connection", QString(c.research));
        s.defaults.set("research.fallback", QString(c.fallback));
        for (const QString id : {"openAI.apiKey", "gemini.apiKey", "kimi.apiKey"})
            s.defaults.set("research.model." + id, QString("model-" + id));
        for (const char* account : c.keys)
            s.saveKey(account, "sk");
        const auto settings = s.open();
        DataFolder usageFolder;
        AIUsageStore usage(usageFolder.path("ai-usage.json"));
        const auto provider = settings->provider(usage);
        if (c.error) {
            ASSERT_TRUE(provider.hasError());
            EXPECT_EQ(provider.error(), *c.error);
            continue;
        }
        ASSERT_TRUE(provider.hasValue());
        EXPECT_EQ(route(provider.value()), c.route);
        EXPECT_EQ(provider.value()->connection().id, c.route.first()); // the fallback's when it stands alone
    }
}

TEST(AISettings, ProviderBuildsEachConnectionFromItsStoredValues)
{
    Settings s;
    s.defaults.set("research.connection", QString("openAI.apiKey"));
    s.defaults.set("research.model.openAI.apiKey", QString("research-model"));
    s.defaults.set("research.budget.openAI.apiKey", 20.0);
    s.defaults.set("research.inputPrice.openAI.apiKey", qint64(2));
    s.defaults.set("research.outputPrice.openAI.apiKey", 8.0);
    s.defaults.set("research.fallback", QString("gemini.apiKey"));
    s.defaults.set("research.model.gemini.apiKey", QString("gemini-model"));
    s.saveKey("openAI", "sk-open");
    s.saveKey("gemini", "sk-gem");
    const auto settings = s.open();
    DataFolder usageFolder;
    AIUsageStore usage(usageFolder.path("ai-usage.json"));
    ASSERT_TRUE(settings->provider(usage).hasValue());

    const auto built = s.fakes.built();
    ASSERT_EQ(built.size(), 2);
    EXPECT_EQ(built[0].connection,
              (QSCore::AIConnection{"openAI.apiKey", QSCore::AIProvider::openAI, QSCore::ConnectionMode::apiKey, true,
                                    "research-model", "", 20.0, 2.0, 8.0}));
    EXPECT_EQ(built[0].apiKey, "sk-open");
    EXPECT_EQ(built[1].connection.model, "gemini-model");
    EXPECT_EQ(built[1].apiKey, "sk-gem");
}

TEST(AISettings, PlanningProviderIsOneConnectionWithoutFallback)
{
    Settings s;
    s.defaults.set("research.connection", QString("anthropic.plan"));
    s.defaults.set("research.fallback", QString("openAI.plan"));
    DataFolder usageFolder;
    AIUsageStore usage(usageFolder.path("ai-usage.json"));
    {
        const auto provider = s.open()->planningProvider(usage);
        ASSERT_TRUE(provider.hasValue());
        EXPECT_EQ(route(provider.value()), (QStringList{"anthropic.plan", "openAI.plan"}));
    }
    s.defaults.set("planning.connection", QString("deepSeek.apiKey"));
    s.defaults.set("research.model.deepSeek.apiKey", QString("deepseek-v4-pro"));
    {
        const auto provider = s.open()->planningProvider(usage);
        ASSERT_TRUE(provider.hasError());
        EXPECT_EQ(provider.error(), AgentError::notConfigured(noKey));
    }
    s.saveKey("deepSeek", "sk-ds");
    {
        const auto provider = s.open()->planningProvider(usage);
        ASSERT_TRUE(provider.hasValue());
        EXPECT_EQ(route(provider.value()), QStringList{"metered:deepSeek.apiKey"});
    }
    s.defaults.set("planning.connection", QString("anthropic.plan"));
    s.defaults.set("research.model.anthropic.plan", QString("stored"));
    {
        // The stored model, not the published one, also for the research connection.
        const auto settings = s.open();
        ASSERT_FALSE(settings->save({"anthropic.plan", "published", "", {}, {}, {}}, "openAI.plan"));
        s.defaults.set("research.model.anthropic.plan", QString("stored"));
        ASSERT_TRUE(settings->planningProvider(usage).hasValue());
        EXPECT_EQ(s.fakes.built().last().connection.model, "stored");
    }
    s.defaults.set("planning.connection", QString("gemini.plan"));
    {
        const auto provider = s.open()->planningProvider(usage);
        ASSERT_TRUE(provider.hasError());
        EXPECT_EQ(provider.error(), AgentError::notConfigured(choosePlanning));
    }
}

TEST(AISettings, TakesOverTheDevelopmentBuildsSettingsBeforeReadingAny)
{
    DataFolder config;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path("config").toLocal8Bit());
    {
        UserDefaults development(UserDefaults::fileFor("com.quillstar.app.dev"));
        development.set("research.connection", QString("openAI.apiKey"));
        development.set("research.model.openAI.apiKey", QString("dev-model"));
        development.set("feedback.email", QString("dev@example.com"));
    }
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "release build" : "another build");
        const ScopedInfoList info(release ? "com.quillstar.app" : "com.quillstar.app.dev");
        DataFolder folder;
        UserDefaults defaults(folder.path("defaults.json"));
        FakeProviders fakes;
        const AISettings settings(defaults, QSAgents::APIKeyStore("s", std::make_shared<QSAgents::MemorySecretStore>()),
                                  fakes.constructors());
        EXPECT_EQ(settings.selectedID(), release ? "openAI.apiKey" : "anthropic.plan");
        EXPECT_EQ(settings.model(), release ? "dev-model" : "");
        EXPECT_EQ(defaults.boolean("migration.developmentSettings.v1"), release ? std::optional(true) : std::nullopt);
        EXPECT_FALSE(defaults.contains("feedback.email"));
    }
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

} // namespace
