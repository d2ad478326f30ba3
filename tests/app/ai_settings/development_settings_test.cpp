#include "ai_settings/development_settings.h"

#include "tests/app/data/store_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Quillstar;
using Value = UserDefaults::Value;

namespace {

const QString release = QStringLiteral("com.quillstar.app");
const QString flag = QStringLiteral("migration.developmentSettings.v1");

struct EntryCase {
    const char* key;
    Value value;
    bool copied;
};

TEST(DevelopmentSettings, CopiesOnlyWhitelistedEntriesOfTheRightTypeAndRange)
{
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    const EntryCase cases[] = {
        {"research.connection", QString("anthropic.apiKey"), true},
        {"research.connection", QString("deepSeek.apiKey"), false}, // cannot research
        {"research.connection", QString("anthropic.APIKEY"), false},
        {"research.connection", QString(""), false},
        {"research.connection", qint64(1), false},
        {"research.fallback", QString(""), true},
        {"research.fallback", QString("gemini.apiKey"), true},
        {"research.fallback", QString("kimi.apiKey"), false},
        {"planning.connection", QString("kimi.apiKey"), true},
        {"planning.connection", QString(""), true},
        {"planning.connection", QString("gemini.plan"), false},
        {"planning.connection", QStringList{"kimi.apiKey"}, false},
        {"settings.tab", QString("data"), true},
        {"settings.tab", QString("ai"), true},
        {"settings.tab", QString("Data"), false},
        {"settings.tab", QString("general"), false},
        {"search.property.0F0E0D0C-0B0A-0908-0706-050403020100", QString("sc-domain:example.com"), true},
        {"search.property.0f0e0d0c-0b0a-0908-0706-050403020100", QString("https://example.com/"), true},
        {"search.property.{0F0E0D0C-0B0A-0908-0706-050403020100}", QString("x"), false},
        {"search.property.not-a-uuid", QString("x"), false},
        {"search.property.", QString("x"), false},
        {"search.property.0F0E0D0C-0B0A-0908-0706-050403020100", qint64(3), false},
        {"research.model.gemini.apiKey", QString("gemini-4-carbon"), true},
        {"research.model.gemini.apiKey", QString(""), true},
        {"research.model.gemini.apiKey", 4.0, false},
        {"research.model.gemini.plan", QString("m"), false},
        {"research.model.", QString("m"), false},
        {"research.executablePath.openAI.plan", QString("/usr/local/bin/codex"), true},
        {"research.executablePath.openAI.plan", QByteArray("/usr/bin/codex"), false},
        {"research.budget.openAI.apiKey", 25.0, true},
        {"research.budget.openAI.apiKey", qint64(25), true},
        {"research.budget.openAI.apiKey", 0.0, false},
        {"research.budget.openAI.apiKey", -3.0, false},
        {"research.budget.openAI.apiKey", true, false}, // a Boolean is not a number
        {"research.budget.openAI.apiKey", infinity, false},
        {"research.budget.openAI.apiKey", nan, false},
        {"research.budget.openAI.apiKey", QString("25"), false},
        {"research.inputPrice.openAI.apiKey", 0.0, true},
        {"research.inputPrice.openAI.apiKey", qint64(0), true},
        {"research.inputPrice.openAI.apiKey", -0.0, true},
        {"research.inputPrice.openAI.apiKey", -1.0, false},
        {"research.outputPrice.kimi.apiKey", 3.96, true},
        {"research.outputPrice.kimi.apiKey", false, false},
        {"research.outputPrice.Kimi.apiKey", 3.96, false},
        {"feedback.email", QString("me@example.com"), false},
        {"migration.developmentSettings.v1", true, false},
        {"research.tab", QString("ai"), false},
        {"Research.connection", QString("anthropic.apiKey"), false},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.key);
        DataFolder folder;
        UserDefaults defaults(folder.path("defaults.json"));
        const int copied = DevelopmentSettings::migrateIfNeeded(release, false, defaults, {{{c.key, c.value}}});
        EXPECT_EQ(copied, c.copied ? 1 : 0);
        EXPECT_EQ(defaults.value(c.key),
                  c.copied ? std::optional(c.value)
                           : (QString(c.key) == flag ? std::optional<Value>(true) : std::nullopt));
        EXPECT_EQ(defaults.boolean(flag), true);
    }
}

TEST(DevelopmentSettings, RunsOnceInTheReleaseBuildOnly)
{
    const DevelopmentSettings::Entries source{{"research.connection", QString("openAI.plan")}};
    struct Case {
        const char* name;
        std::optional<QString> bundleIdentifier;
        bool isolatedData;
    };
    const Case skipped[] = {
        {"noBundleIdentifier", std::nullopt, false},
        {"developmentBuild", QString("com.quillstar.app.dev"), false},
        {"anotherApplication", QString("com.example.app"), false},
        {"releaseWithItsOwnDataFolder", release, true},
    };
    for (const Case& c : skipped) {
        SCOPED_TRACE(c.name);
        DataFolder folder;
        UserDefaults defaults(folder.path("defaults.json"));
        EXPECT_EQ(DevelopmentSettings::migrateIfNeeded(c.bundleIdentifier, c.isolatedData, defaults, source), 0);
        EXPECT_TRUE(defaults.keys().isEmpty());
    }

    DataFolder folder;
    UserDefaults defaults(folder.path("defaults.json"));
    EXPECT_EQ(DevelopmentSettings::migrateIfNeeded(release, false, defaults, source), 1);
    defaults.remove("research.connection");
    EXPECT_EQ(DevelopmentSettings::migrateIfNeeded(release, false, defaults, source), 0);
    EXPECT_FALSE(defaults.contains("research.connection"));

    // A flag that is not true leaves the copy due.
    defaults.set(flag, QString("true"));
    EXPECT_EQ(DevelopmentSettings::migrateIfNeeded(release, false, defaults, source), 1);
}

TEST(DevelopmentSettings, NeverReplacesAValueTheReleaseBuildHas)
{
    DataFolder folder;
    UserDefaults defaults(folder.path("defaults.json"));
    defaults.set("research.connection", QString("deepSeek.apiKey")); // any value, even one it would refuse
    const DevelopmentSettings::Entries source{
        {"research.connection", QString("openAI.apiKey")},
        {"research.model.openAI.apiKey", QString("gpt")},
        {"settings.tab", QString("data")},
    };
    EXPECT_EQ(DevelopmentSettings::migrateIfNeeded(release, false, defaults, source), 2);
    EXPECT_EQ(defaults.string("research.connection"), QString("deepSeek.apiKey"));
    EXPECT_EQ(defaults.string("research.model.openAI.apiKey"), QString("gpt"));
    EXPECT_EQ(defaults.string("settings.tab"), QString("data"));
    EXPECT_EQ(defaults.boolean(flag), true);

    DataFolder other;
    UserDefaults empty(other.path("defaults.json"));
    EXPECT_EQ(DevelopmentSettings::migrateIfNeeded(release, false, empty, DevelopmentSettings::Entries{}), 0);
    EXPECT_EQ(empty.keys(), QStringList{flag});
}

TEST(DevelopmentSettings, ReadsTheDevelopmentBuildsSettingsFile)
{
    DataFolder config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path("config").toLocal8Bit());
    {
        DataFolder folder;
        UserDefaults defaults(folder.path("defaults.json"));
        // No development build has run: nothing to copy, and the copy is done.
        EXPECT_EQ(DevelopmentSettings::migrateIfNeeded(release, false, defaults), 0);
        EXPECT_EQ(defaults.keys(), QStringList{flag});
    }
    {
        UserDefaults development(UserDefaults::fileFor("com.quillstar.app.dev"));
        development.set("research.budget.gemini.apiKey", 12.5);
        development.set("research.budget.deepSeek.apiKey", true);
        DataFolder folder;
        UserDefaults defaults(folder.path("defaults.json"));
        EXPECT_EQ(DevelopmentSettings::migrateIfNeeded(release, false, defaults), 1);
        EXPECT_EQ(defaults.value("research.budget.gemini.apiKey"), Value(12.5));
    }
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
