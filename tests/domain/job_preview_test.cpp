/*
 * Tests how AI connections are grouped and described for a job preview.
 * ProviderConnections::grouped collects connections per provider. JobDestination::modelDescription
 * phrases the model, and JobPreview::description builds the message from its destinations or a
 * reason. ProviderPolicy::note gives an optional caution for each provider and mode pair. The
 * helper starts from AIConnection::defaults for the pair and overrides only the model.
 */
#include "domain/job_preview.h"
#include "domain/provider_connections.h"
#include "domain/provider_policy.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

AIConnection connection(AIProvider provider, ConnectionMode mode, const char* model = "")
{
    AIConnection c = AIConnection::defaults({provider, mode});
    c.model = QString::fromLatin1(model);
    return c;
}

} // namespace

TEST(JobPreview, GroupsByProviderPlanFirst)
{
    // No connections give no groups.
    EXPECT_TRUE(ProviderConnections::grouped({}).isEmpty());

    const AIConnection openAIKey = connection(AIProvider::openAI, ConnectionMode::apiKey);
    const AIConnection anthropicKey = connection(AIProvider::anthropic, ConnectionMode::apiKey);
    const AIConnection openAIPlan = connection(AIProvider::openAI, ConnectionMode::plan);
    // Groups are not kept in input order: the anthropic group comes first although its connection
    // was listed second. Within a group, the plan connection comes before the key connection,
    // whatever the input order.
    const auto groups = ProviderConnections::grouped({openAIKey, anthropicKey, openAIPlan});
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0], (ProviderConnections{AIProvider::anthropic, {anthropicKey}}));
    EXPECT_EQ(groups[1], (ProviderConnections{AIProvider::openAI, {openAIPlan, openAIKey}}));
    // A group's id is its provider's enum text.
    EXPECT_EQ(groups[1].id(), QStringLiteral("openAI"));

    // Same provider and mode keep their input order; the id plays no part.
    AIConnection first = connection(AIProvider::kimi, ConnectionMode::apiKey, "first");
    // The first connection gets an id that belongs to another provider. Grouping still follows the
    // provider field, and the two connections keep their input order.
    first.id = QStringLiteral("anthropic.plan");
    const AIConnection second = connection(AIProvider::kimi, ConnectionMode::apiKey, "second");
    const auto kimi = ProviderConnections::grouped({first, second});
    ASSERT_EQ(kimi.size(), 1);
    EXPECT_EQ(kimi[0].provider, AIProvider::kimi);
    EXPECT_EQ(kimi[0].connections, (QList<AIConnection>{first, second}));
}

TEST(JobPreview, ModelDescriptions)
{
    struct Case {
        AIProvider provider;
        ConnectionMode mode;
        std::optional<QString> modelName;
        std::optional<QString> lastRun;
        const char* expected;
    };
    // A model name that is present wins, and an empty one gives empty text rather than a default.
    // Without a name, plan mode gives a phrase specific to the provider, with a generic fallback
    // for other providers. Key mode gives "Default model". The last run is added in parentheses
    // only when no name is set.
    const Case cases[] = {
        {AIProvider::anthropic, ConnectionMode::plan, QStringLiteral("m2"), QStringLiteral("m1"), "m2"},
        {AIProvider::anthropic, ConnectionMode::plan, QString(), std::nullopt, ""},
        {AIProvider::anthropic, ConnectionMode::plan, std::nullopt, QStringLiteral("M"), "Claude Code's default (last run: M)"},
        {AIProvider::openAI, ConnectionMode::plan, std::nullopt, std::nullopt, "Codex's default"},
        {AIProvider::gemini, ConnectionMode::plan, std::nullopt, std::nullopt, "Default model"},
        {AIProvider::anthropic, ConnectionMode::apiKey, std::nullopt, QStringLiteral("x"), "Default model (last run: x)"},
    };
    for (const Case& c : cases) {
        const JobDestination destination{connection(c.provider, c.mode), c.modelName, c.lastRun};
        EXPECT_EQ(destination.modelDescription(), QString::fromLatin1(c.expected));
    }
}

TEST(JobPreview, DescriptionNamesAtMostTwoDestinations)
{
    // With no destinations, a reason replaces the fixed "not ready" text.
    EXPECT_EQ(JobPreview{}.description(), QStringLiteral("No AI connection is ready. Check AI Usage."));
    EXPECT_EQ((JobPreview{{}, QStringLiteral("Budget reached.")}.description()), QStringLiteral("Budget reached."));

    const JobDestination first{connection(AIProvider::anthropic, ConnectionMode::plan), std::nullopt, std::nullopt};
    const JobDestination second{connection(AIProvider::gemini, ConnectionMode::apiKey), QStringLiteral("g1"), std::nullopt};
    const JobDestination third{connection(AIProvider::kimi, ConnectionMode::apiKey), std::nullopt, std::nullopt};

    // When destinations exist, the reason is ignored. The first destination gives the AI and Model
    // lines.
    EXPECT_EQ((JobPreview{{first}, QStringLiteral("ignored")}.description()),
              QStringLiteral("AI: Claude plan\nModel: Claude Code's default"));
    // The second destination adds one "If that fails" line, made of the connection name and its
    // model joined by a comma. The third destination is never shown.
    EXPECT_EQ((JobPreview{{first, second, third}, std::nullopt}.description()),
              QStringLiteral("AI: Claude plan\nModel: Claude Code's default\nIf that fails: Gemini API, g1"));
}

TEST(JobPreview, ProviderNotes)
{
    const auto notes = [](AIProvider provider, ConnectionMode mode) { return ProviderPolicy::note({provider, mode}); };
    // Only some pairs carry a note. Where one does, it can be the same for both modes of a
    // provider.
    EXPECT_EQ(notes(AIProvider::anthropic, ConnectionMode::plan), std::nullopt);
    EXPECT_EQ(notes(AIProvider::anthropic, ConnectionMode::apiKey), std::nullopt);
    EXPECT_EQ(notes(AIProvider::openAI, ConnectionMode::apiKey), std::nullopt);
    EXPECT_EQ(notes(AIProvider::gemini, ConnectionMode::apiKey), std::nullopt);
    EXPECT_EQ(notes(AIProvider::gemini, ConnectionMode::plan), std::nullopt);
    EXPECT_EQ(notes(AIProvider::openAI, ConnectionMode::plan),
              QStringLiteral("For your own testing until OpenAI's rules are confirmed."));
    const QString deepSeek = QStringLiteral("DeepSeek can't search the web, so research that needs it uses another "
                                            "connection. Reading screenshots needs the deepseek-flash model.");
    EXPECT_EQ(notes(AIProvider::deepSeek, ConnectionMode::apiKey), deepSeek);
    EXPECT_EQ(notes(AIProvider::deepSeek, ConnectionMode::plan), deepSeek);
    EXPECT_EQ(notes(AIProvider::kimi, ConnectionMode::plan),
              QStringLiteral("Kimi can't search the web here yet, so research that needs it uses another connection."));
}
