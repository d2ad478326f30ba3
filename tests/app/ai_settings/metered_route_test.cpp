// A research job from the settings to the usage file: the route AISettings
// builds, each connection metered, run on a worker thread as the research
// store runs it. The providers here are scripted through ProviderConstructors;
// filling the same table with the HTTPS providers pointed at a
// LoopbackHttpServer runs the same route over the wire.
#include "ai_settings/ai_settings.h"

#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillstar;
using namespace AISettingsTest;
using QSAgents::AgentError;
using QSCore::CancelToken;

namespace {

enum class Research { answers, fails, refuses, spentBudget, unpricedEarlier };

struct ExpectedRecord {
    const char* connectionID;
    const char* model;
    qint64 inputTokens;
    std::optional<double> cost;
};

struct Case {
    const char* name;
    Research research;
    const char* fallback = "anthropic.plan";
    bool fallbackSpent = false;
    QStringList ran; // the providers that ran a job, in order
    const char* answeredBy = nullptr;
    std::optional<AgentError> error;
    std::vector<ExpectedRecord> records; // the records the job added
};

TEST(MeteredRoute, ResearchFallsBackAndLeavesExactlyTheRightRecords)
{
    const Case cases[] = {
        {.name = "exhaustedBudgetFallsBack",
         .research = Research::spentBudget,
         .ran = {"anthropic.plan"},
         .answeredBy = "anthropic.plan",
         .records = {{"anthropic.plan", "answered-by-anthropic.plan", 1000, {}}}},
        {.name = "unpricedMonthFallsBack",
         .research = Research::unpricedEarlier,
         .ran = {"anthropic.plan"},
         .answeredBy = "anthropic.plan",
         .records = {{"anthropic.plan", "answered-by-anthropic.plan", 1000, {}}}},
        {.name = "failureFallsBackAndIsRecordedUnpriced",
         .research = Research::fails,
         .ran = {"openAI.apiKey", "anthropic.plan"},
         .answeredBy = "anthropic.plan",
         .records = {{"openAI.apiKey", "gpt-research", 0, {}},
                     {"anthropic.plan", "answered-by-anthropic.plan", 1000, {}}}},
        {.name = "researchAnswers",
         .research = Research::answers,
         .ran = {"openAI.apiKey"},
         .answeredBy = "openAI.apiKey",
         .records = {{"openAI.apiKey", "answered-by-openAI.apiKey", 1000, 0.014}}},
        {.name = "refusalEndsTheRoute",
         .research = Research::refuses,
         .ran = {"openAI.apiKey"},
         .error = AgentError::refused(),
         .records = {{"openAI.apiKey", "gpt-research", 0, {}}}},
        {.name = "bothBudgetsSpent",
         .research = Research::spentBudget,
         .fallback = "gemini.apiKey",
         .fallbackSpent = true,
         .error = AgentError::limitReached("The estimated monthly token budget has been reached for Gemini API.")},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedInfoList info;
        DataFolder folder;
        UserDefaults defaults(folder.path("defaults.json"));
        auto secrets = std::make_shared<QSAgents::MemorySecretStore>();
        const QSAgents::APIKeyStore keys(QString::fromLatin1(QSAgents::aiKeyService), secrets);
        ASSERT_FALSE(keys.save("sk-openai", "openAI"));
        ASSERT_FALSE(keys.save("sk-gemini", "gemini"));
        FakeProviders fakes;
        if (c.research == Research::fails)
            fakes.script("openAI.apiKey",
                         [](const QSAgents::AgentRequest&, const QSCore::CancelToken&) -> AgentResult<AgentResponse> {
                             return AgentError::failed("HTTP 500");
                         });
        if (c.research == Research::refuses)
            fakes.script("openAI.apiKey",
                         [](const QSAgents::AgentRequest&, const QSCore::CancelToken&) -> AgentResult<AgentResponse> {
                             return AgentError::refused();
                         });

        // Research through the OpenAI API on a budget of $10 a month.
        AISettings settings(defaults, keys, fakes.constructors());
        ASSERT_FALSE(settings.save({"openAI.apiKey", "gpt-research", "", 10.0, 4.0, 20.0}, c.fallback));
        if (c.fallbackSpent) {
            ASSERT_FALSE(settings.savePlanning({"gemini.apiKey", "gemini-research", "", 1.0, 1.0, 1.0}));
        }

        StillClock time;
        QList<AIUsageRecord> earlier{usageRecord("openAI.apiKey", at("2025-02-20T00:00:00Z"), 99.0)};
        if (c.research == Research::spentBudget)
            earlier.append(usageRecord("openAI.apiKey", at("2025-03-02T00:00:00Z"), 10.0));
        if (c.research == Research::unpricedEarlier)
            earlier.append(usageRecord("openAI.apiKey", at("2025-03-02T00:00:00Z"), std::nullopt));
        if (c.fallbackSpent)
            earlier.append(usageRecord("gemini.apiKey", at("2025-03-03T00:00:00Z"), 1.0));
        folder.write("ai-usage.json", QSCore::Json::encode(earlier));
        AIUsageStore usage(folder.path("ai-usage.json"), time.clock());

        const auto provider = settings.provider(usage);
        ASSERT_TRUE(provider.hasValue());
        const AgentResult<AgentResponse> result = runJob(provider.value());

        EXPECT_EQ(fakes.ran(), c.ran);
        if (c.error) {
            ASSERT_TRUE(result.hasError());
            EXPECT_EQ(result.error(), *c.error);
        } else {
            ASSERT_TRUE(result.hasValue());
            EXPECT_EQ(result.value().model, QStringLiteral("answered-by-") + c.answeredBy);
        }

        // The file holds the earlier records and exactly the new ones.
        const QList<AIUsageRecord> stored = AIUsageStore(folder.path("ai-usage.json")).records();
        EXPECT_EQ(stored, usage.records());
        ASSERT_EQ(stored.size(), earlier.size() + qsizetype(c.records.size()));
        EXPECT_EQ(stored.first(earlier.size()), earlier);
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            const AIUsageRecord& record = stored.at(earlier.size() + qsizetype(i));
            EXPECT_EQ(record.connectionID, c.records[i].connectionID);
            EXPECT_EQ(record.model, c.records[i].model);
            EXPECT_EQ(record.inputTokens, c.records[i].inputTokens);
            EXPECT_EQ(record.estimatedTokenCost, c.records[i].cost);
            EXPECT_EQ(record.date, *time.now);
        }
        EXPECT_TRUE(usage.budgetedInFlight().isEmpty());
    }
}

} // namespace
