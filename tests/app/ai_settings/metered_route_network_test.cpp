// A research job from the settings to the usage file over the network: the
// route AISettings builds from its stored connections and keys, each
// connection metered by a real usage store, with the application's HTTPS
// providers sending their requests through the application's own transport
// to a loopback server that answers in each vendor's wire format.
#include "agents/anthropic_api_provider.h"
#include "agents/chat_completions_provider.h"
#include "agents/gemini_api_provider.h"
#include "agents/openai_api_provider.h"
#include "ai_settings/ai_settings.h"

#include "tests/support/https_fixture.h"
#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace Quillstar;
using namespace AISettingsTest;
using TestSupport::FakeAPIHost;
using TestSupport::HttpAnswer;

namespace {

// The HTTPS fixture's printer, called directly: app_tests has other files
// that compare these results without it, and gtest's printers for one type
// must be the same in every file of a program.
std::string text(const AgentResult<AgentResponse>& result)
{
    std::ostringstream out;
    QSAgents::PrintTo(result, &out);
    return out.str();
}

template <class Provider>
ProviderConstructors::WithKey sendingThrough(QSAgents::APITransport transport)
{
    return [transport](const QSCore::AIConnection& connection, const QString& key) -> QSAgents::AgentProviderPtr {
        return std::make_shared<const Provider>(connection, key, transport);
    };
}

// The application's HTTPS providers, every one of them reaching its vendor
// through `transport`; the command-line agents are left out.
ProviderConstructors overTheWire(const QSAgents::APITransport& transport)
{
    ProviderConstructors constructors;
    constructors.anthropicAPI = sendingThrough<QSAgents::AnthropicAPIProvider>(transport);
    constructors.openAIAPI = sendingThrough<QSAgents::OpenAIAPIProvider>(transport);
    constructors.geminiAPI = sendingThrough<QSAgents::GeminiAPIProvider>(transport);
    constructors.chatCompletions = sendingThrough<QSAgents::ChatCompletionsProvider>(transport);
    return constructors;
}

constexpr auto anthropicKey = "sk-ant-route-0123456789";
constexpr auto openAIKey = "sk-proj-route-0123456789";
constexpr auto geminiKey = "AIza-route-0123456789";

// Anthropic pauses a turn while it searches the web; the job goes on with a
// second request, and the job's tokens are those of both answers.
const QByteArray anthropicPaused =
    R"({"id":"msg_01","type":"message","role":"assistant","model":"claude-sonnet-4-5-20250929",)"
    R"("stop_reason":"pause_turn","content":[{"type":"server_tool_use","id":"srvtoolu_1","name":"web_search",)"
    R"("input":{"query":"launch forums"}}],)"
    R"("usage":{"input_tokens":900,"cache_creation_input_tokens":0,"cache_read_input_tokens":100,"output_tokens":60}})";
const QByteArray anthropicAnswer =
    R"({"id":"msg_02","type":"message","role":"assistant","model":"claude-sonnet-4-5-20250929",)"
    R"("content":[{"type":"text","text":"Found it: {\"word\":\"ok\"}"}],"stop_reason":"end_turn","stop_sequence":null,)"
    R"("usage":{"input_tokens":2000,"cache_creation_input_tokens":0,"cache_read_input_tokens":0,"output_tokens":400}})";
const QByteArray anthropicOverloaded = R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})";
const QByteArray openAIAnswer =
    R"({"id":"resp_68af","object":"response","created_at":1756300000,"status":"completed","model":"gpt-5-2025-08-07",)"
    R"("output":[{"id":"ws_1","type":"web_search_call","status":"completed"},{"id":"msg_1","type":"message",)"
    R"("status":"completed","role":"assistant","content":[{"type":"output_text","annotations":[],)"
    R"("text":"{\"word\":\"ok\"}"}]}],)"
    R"("usage":{"input_tokens":1200,"input_tokens_details":{"cached_tokens":0},"output_tokens":300,"total_tokens":1500}})";

struct Connection {
    const char* id;
    const char* model;
    const char* apiKey;
    std::optional<double> budget;
    double inputPrice; // US dollars per million tokens
    double outputPrice;
};

// A request as it reached the server, and the vendor host it was built for.
struct Sent {
    const char* host;
    QByteArray target;
    QByteArray keyHeader;
    QByteArray keyValue;
};

struct ExpectedRecord {
    const char* connectionID;
    const char* model;
    qint64 inputTokens;
    qint64 outputTokens;
    std::optional<double> cost;
};

struct Case {
    const char* name;
    Connection research;
    Connection fallback;
    // The research connection's priced requests earlier this month.
    std::vector<double> spentThisMonth;
    std::vector<HttpAnswer> answers; // in the order the server gives them
    std::vector<Sent> sent;
    const char* answeredBy; // the answer's model
    qint64 inputTokens;
    qint64 outputTokens;
    std::vector<ExpectedRecord> records; // the records the job added
};

const Connection gemini{"gemini.apiKey", "gemini-research", geminiKey, 10.0, 1.25, 10.0};
const Connection claude{"anthropic.apiKey", "claude-research", anthropicKey, 5.0, 3.0, 15.0};
const Connection openAI{"openAI.apiKey", "gpt-research", openAIKey, 20.0, 4.0, 20.0};

Connection unbudgeted(Connection connection, const char* model)
{
    connection.model = model;
    connection.budget.reset();
    return connection;
}

const Sent toAnthropic{"api.anthropic.com", "/v1/messages", "x-api-key", anthropicKey};
const Sent toOpenAI{"api.openai.com", "/v1/responses", "authorization", QByteArray("Bearer ") + openAIKey};

TEST(MeteredRouteOverTheWire, ResearchFallsBackAndLeavesExactlyTheRightRecords)
{
    const Case cases[] = {
        {.name = "spentBudgetSendsOnlyTheFallback",
         .research = gemini,
         .fallback = unbudgeted(claude, "claude-fallback"),
         .spentThisMonth = {6.0, 4.0},
         .answers = {HttpAnswer::json(anthropicPaused), HttpAnswer::json(anthropicAnswer)},
         .sent = {toAnthropic, toAnthropic},
         .answeredBy = "claude-sonnet-4-5-20250929",
         .inputTokens = 3000,
         .outputTokens = 460,
         .records = {{"anthropic.apiKey", "claude-sonnet-4-5-20250929", 3000, 460, 0.0159}}},
        {.name = "overloadedVendorIsRecordedUnpricedThenFallsBack",
         .research = claude,
         .fallback = unbudgeted(openAI, "gpt-fallback"),
         .spentThisMonth = {1.0},
         .answers = {HttpAnswer::json(anthropicOverloaded, 529), HttpAnswer::json(openAIAnswer)},
         .sent = {toAnthropic, toOpenAI},
         .answeredBy = "gpt-5-2025-08-07",
         .inputTokens = 1200,
         .outputTokens = 300,
         .records = {{"anthropic.apiKey", "claude-research", 0, 0, std::nullopt},
                     {"openAI.apiKey", "gpt-5-2025-08-07", 1200, 300, 0.0108}}},
        {.name = "researchAnswersAndTheFallbackIsNeverAsked",
         .research = openAI,
         .fallback = unbudgeted(gemini, "gemini-fallback"),
         .spentThisMonth = {19.99},
         .answers = {HttpAnswer::json(openAIAnswer)},
         .sent = {toOpenAI},
         .answeredBy = "gpt-5-2025-08-07",
         .inputTokens = 1200,
         .outputTokens = 300,
         .records = {{"openAI.apiKey", "gpt-5-2025-08-07", 1200, 300, 0.0108}}},
    };

    // A case that fails stops alone; the others still run.
    const auto check = [](const Case& c) {
        ScopedInfoList info;
        DataFolder folder;
        FakeAPIHost host;
        for (const HttpAnswer& answer : c.answers)
            host.server.enqueue(answer);

        // The fallback is saved first, as the research connection of an
        // earlier choice, which leaves its model, prices and key behind.
        UserDefaults defaults(folder.path("defaults.json"));
        const QSAgents::APIKeyStore keys(QString::fromLatin1(QSAgents::aiKeyService),
                                         std::make_shared<QSAgents::MemorySecretStore>());
        AISettings settings(defaults, keys, overTheWire(host.transport()));
        const auto entry = [](const Connection& connection) {
            return AISettings::Entry{connection.id,       connection.model,      connection.apiKey,
                                     connection.budget,   connection.inputPrice, connection.outputPrice};
        };
        ASSERT_FALSE(settings.save(entry(c.fallback), {}));
        ASSERT_FALSE(settings.save(entry(c.research), c.fallback.id));

        // Last month's spending and the fallback's own records count for nothing.
        StillClock time;
        QList<AIUsageRecord> earlier{usageRecord(c.research.id, at("2025-02-20T00:00:00Z"), 99.0),
                                     usageRecord(c.fallback.id, at("2025-03-01T00:00:00Z"), 50.0)};
        for (double cost : c.spentThisMonth)
            earlier.append(usageRecord(c.research.id, at("2025-03-02T00:00:00Z"), cost));
        folder.write("ai-usage.json", QSCore::Json::encode(earlier));
        AIUsageStore usage(folder.path("ai-usage.json"), time.clock());

        const auto provider = settings.provider(usage);
        ASSERT_TRUE(provider.hasValue());
        const AgentResult<AgentResponse> result = runJob(provider.value(), TestSupport::jobRequest(true));

        EXPECT_TRUE(result.hasValue()) << text(result);
        if (result.hasValue()) {
            const AgentResponse& response = result.value();
            EXPECT_EQ(response.json, R"({"word":"ok"})");
            EXPECT_EQ(response.model, c.answeredBy);
            EXPECT_EQ(response.inputTokens, c.inputTokens);
            EXPECT_EQ(response.outputTokens, c.outputTokens);
            EXPECT_EQ(response.accuracy, QSCore::UsageAccuracy::exact);
        }

        // Each request went to its own vendor with its own key.
        const QList<QSAgents::APIRequest> built = host.built();
        const QList<TestSupport::HttpRequest> received = host.server.requests();
        ASSERT_EQ(built.size(), qsizetype(c.sent.size()));
        ASSERT_EQ(received.size(), qsizetype(c.sent.size()));
        for (std::size_t i = 0; i < c.sent.size(); ++i) {
            const Sent& sent = c.sent[i];
            SCOPED_TRACE(sent.target.toStdString());
            EXPECT_EQ(built.at(qsizetype(i)).url.host(), QString::fromLatin1(sent.host));
            EXPECT_EQ(received.at(qsizetype(i)).method, "POST");
            EXPECT_EQ(received.at(qsizetype(i)).target, sent.target);
            EXPECT_EQ(received.at(qsizetype(i)).header(sent.keyHeader), sent.keyValue);
        }

        // The file holds the earlier records and exactly the new ones.
        const QList<AIUsageRecord> stored = AIUsageStore(folder.path("ai-usage.json")).records();
        EXPECT_EQ(stored, usage.records());
        ASSERT_EQ(stored.size(), earlier.size() + qsizetype(c.records.size()));
        EXPECT_EQ(stored.first(earlier.size()), earlier);
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            const ExpectedRecord& expected = c.records[i];
            const AIUsageRecord& record = stored.at(earlier.size() + qsizetype(i));
            SCOPED_TRACE(expected.connectionID);
            EXPECT_EQ(record.connectionID, expected.connectionID);
            EXPECT_EQ(record.model, expected.model);
            EXPECT_EQ(record.inputTokens, expected.inputTokens);
            EXPECT_EQ(record.outputTokens, expected.outputTokens);
            EXPECT_EQ(record.date, *time.now);
            ASSERT_EQ(record.estimatedTokenCost.has_value(), expected.cost.has_value());
            if (expected.cost) {
                EXPECT_THAT(*record.estimatedTokenCost, testing::DoubleNear(*expected.cost, 1e-12));
            }
        }
        EXPECT_TRUE(usage.budgetedInFlight().isEmpty());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}

} // namespace
