// Asking for post ideas from end to end: the request built from a snapshot,
// run on a worker through the planning route that the AI settings build
// (metered, and routed when it is the research route), sent by the
// application's HTTPS providers to a loopback server that answers in the
// vendor's wire format, and the answer read back into ideas.
#include "agents/anthropic_api_provider.h"
#include "agents/chat_completions_provider.h"
#include "agents/memory_secret_store.h"
#include "ai_settings/ai_settings.h"
#include "ai_settings/ai_usage_store.h"
#include "posts/post_ideas.h"
#include "posts/post_ideas_task.h"
#include "posts/social_platforms.h"

#include "tests/support/event_wait.h"
#include "tests/support/https_fixture.h"
#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/app/data/store_test_support.h"
#include "tests/app/posts/post_ideas_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Quillstar;
using namespace PostIdeasFixture;
using QSAgents::AgentError;
using TestSupport::FakeAPIHost;
using TestSupport::HttpAnswer;

namespace {

constexpr auto deepSeekKey = "sk-deepseek-ideas-0123";
constexpr auto anthropicKey = "sk-ant-ideas-0123";

// The AI settings and usage store of a studio, with the DeepSeek and
// Anthropic providers reaching their vendor through the loopback host.
struct Planning {
    AISettingsTest::ScopedInfoList info;
    DataFolder folder;
    FakeAPIHost host;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    AISettingsTest::StillClock time;
    AIUsageStore usage{folder.path(QStringLiteral("ai-usage.json")), time.clock()};
    std::unique_ptr<AISettings> settings;

    Planning()
    {
        ProviderConstructors constructors;
        const QSAgents::APITransport transport = host.transport();
        constructors.chatCompletions = [transport](const QSCore::AIConnection& connection, const QString& key) {
            return std::make_shared<const QSAgents::ChatCompletionsProvider>(connection, key, transport);
        };
        constructors.anthropicAPI = [transport](const QSCore::AIConnection& connection, const QString& key) {
            return std::make_shared<const QSAgents::AnthropicAPIProvider>(connection, key, transport);
        };
        const QSAgents::APIKeyStore keys(QString::fromLatin1(QSAgents::aiKeyService), std::make_shared<QSAgents::MemorySecretStore>());
        settings = std::make_unique<AISettings>(defaults, keys, constructors);
    }

    // The ideas of a snapshot as the studio's task delivers them.
    PostIdeas::Ideas ask(const PostIdeas::Snapshot& snapshot)
    {
        const auto provider = settings->planningProvider(usage);
        EXPECT_TRUE(provider.hasValue());
        if (!provider.hasValue())
            return provider.error();
        QObject studio;
        std::optional<PostIdeas::Ideas> delivered;
        PostIdeas::startIdeas(&studio, provider.value(), snapshot, [&](PostIdeas::Ideas ideas) { delivered = std::move(ideas); });
        EXPECT_TRUE(TestSupport::processEventsUntil([&] { return delivered.has_value(); }));
        return delivered.value_or(QSAgents::Cancelled{});
    }
};

PostIdeas::Snapshot snapshot(int reactions = 0)
{
    PostIdeas::Snapshot s{product(), action(), {finding("Indie Hackers", ResearchStatus::planned)}, {u"x"_qs, u"gone"_qs, u"instagram"_qs},
                          {}, std::nullopt};
    for (int n = 1; n <= reactions; ++n)
        s.reactions.append(reaction(n, n % 3 != 0));
    return s;
}

QByteArray deepSeekChoice(const QByteArray& content, const char* finishReason = "stop")
{
    const QJsonObject answer{
        {u"id"_qs, u"930c60df"_qs},
        {u"object"_qs, u"chat.completion"_qs},
        {u"model"_qs, u"deepseek-chat"_qs},
        {u"choices"_qs,
         QJsonArray{QJsonObject{{u"index"_qs, 0},
                                {u"message"_qs, QJsonObject{{u"role"_qs, u"assistant"_qs}, {u"content"_qs, QString::fromUtf8(content)}}},
                                {u"finish_reason"_qs, QString::fromLatin1(finishReason)}}}},
        {u"usage"_qs, QJsonObject{{u"prompt_tokens"_qs, 5200}, {u"completion_tokens"_qs, 2100}, {u"total_tokens"_qs, 7300}}},
    };
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

QJsonObject titled(const char* title)
{
    QJsonObject proposed = idea();
    proposed.insert(u"title", QString::fromUtf8(title));
    return proposed;
}

QString titles(const QList<PostConcept>& ideas)
{
    QStringList result;
    for (const PostConcept& idea : ideas)
        result.append(idea.title);
    return result.join(u", ");
}

QString outcome(const PostIdeas::Ideas& ideas)
{
    if (ideas.hasValue())
        return QStringLiteral("ideas: ") + titles(ideas.value());
    if (ideas.hasError())
        return QStringLiteral("error: ") + ideas.error().description();
    return QStringLiteral("cancelled");
}

} // namespace

TEST(PostIdeasTask, ThePlanningConnectionGetsTheRequestAsBuilt)
{
    Planning planning;
    ASSERT_FALSE(planning.settings->savePlanning({u"deepSeek.apiKey"_qs, u"deepseek-chat"_qs, QString::fromLatin1(deepSeekKey), {}, 0.28, 0.42}));
    QJsonObject unusable = titled("No hook");
    unusable.insert(u"hook", text(" "));
    planning.host.server.enqueue(HttpAnswer::json(deepSeekChoice(
        answer({titled("First"), unusable, titled("Second"), titled("Third"), titled("Fourth")}))));

    const PostIdeas::Snapshot asked = snapshot(15);
    const PostIdeas::Ideas ideas = planning.ask(asked);
    EXPECT_EQ(outcome(ideas), QStringLiteral("ideas: First, Second, Third"));

    // The request went out as the builder made it: the schema byte for byte
    // after DeepSeek's own instruction, and the known platforms and last
    // twelve reactions in the prompt.
    ASSERT_EQ(planning.host.server.requests().size(), 1);
    const TestSupport::HttpRequest sent = planning.host.received();
    EXPECT_EQ(sent.target, "/chat/completions");
    EXPECT_EQ(sent.header("authorization"), QByteArray("Bearer ") + deepSeekKey);
    const QSAgents::AgentRequest expected =
        PostIdeas::request(asked.product, asked.action, asked.findings,
                           {*SocialPlatforms::platform(u"x"), *SocialPlatforms::platform(u"instagram")}, asked.reactions.mid(3), std::nullopt);
    const QJsonObject body = TestSupport::jsonBody(sent);
    EXPECT_EQ(body.value(u"messages")[0][u"content"].toString(),
              expected.system + QStringLiteral("\n\nReturn only one JSON object matching this JSON Schema:\n") + QString::fromLatin1(PostIdeas::schema));
    EXPECT_EQ(body.value(u"messages")[1][u"content"].toString(), expected.prompt);
    EXPECT_TRUE(expected.prompt.contains(QStringLiteral("\n- Liked: Idea 4 (Myth versus fact)")));
    EXPECT_FALSE(expected.prompt.contains(QStringLiteral("Idea 3 ")));

    // The run was metered: one priced record for the planning connection.
    ASSERT_EQ(planning.usage.records().size(), 1);
    const AIUsageRecord& record = planning.usage.records().first();
    EXPECT_EQ(record.connectionID, QStringLiteral("deepSeek.apiKey"));
    EXPECT_EQ(record.inputTokens, 5200);
    EXPECT_EQ(record.outputTokens, 2100);
}

TEST(PostIdeasTask, AnswersThatGiveNoIdeasFail)
{
    QJsonObject blankHook = idea();
    blankHook.insert(u"hook", text(""));
    QJsonObject wrongType = idea();
    wrongType.insert(u"engagementTips", u"one tip"_qs);
    QJsonObject missingKey = idea();
    missingKey.remove(u"captions");

    struct Case {
        const char* name;
        HttpAnswer answer;
        const char* expected;
    };
    const Case cases[] = {
        {"two ideas are kept", HttpAnswer::json(deepSeekChoice(answer({titled("One"), titled("Two")}))), "ideas: One, Two"},
        {"an answer cut off", HttpAnswer::json(deepSeekChoice(answer({idea()}), "length")),
         "error: The response was too long and was cut off."},
        {"a refusal", HttpAnswer::json(deepSeekChoice("", "content_filter")), "error: The AI declined this request."},
        {"a missing key", HttpAnswer::json(deepSeekChoice(answer({missingKey}))), "error: The data could not be read: PostIdeas.Output.Concept \u201ccaptions\u201d"},
        {"a wrong type", HttpAnswer::json(deepSeekChoice(answer({wrongType}))), "error: The data could not be read: PostIdeas.Output.Concept \u201cengagementTips\u201d"},
        {"no usable idea", HttpAnswer::json(deepSeekChoice(answer({blankHook}))),
         "error: No usable ideas came back. Try again or add more product details."},
        {"no ideas at all", HttpAnswer::json(deepSeekChoice(R"({"concepts":[]})")),
         "error: No usable ideas came back. Try again or add more product details."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planning planning;
        ASSERT_FALSE(planning.settings->savePlanning({u"deepSeek.apiKey"_qs, u"deepseek-chat"_qs, QString::fromLatin1(deepSeekKey), {}, {}, {}}));
        planning.host.server.enqueue(c.answer);
        const QString result = outcome(planning.ask(snapshot()));
        EXPECT_TRUE(result.startsWith(QString::fromUtf8(c.expected))) << result.toStdString();
    }
}

TEST(PostIdeasTask, WithoutAPlanningConnectionTheResearchRouteAnswers)
{
    Planning planning;
    ASSERT_FALSE(planning.settings->save({u"anthropic.apiKey"_qs, u"claude-ideas"_qs, QString::fromLatin1(anthropicKey), {}, {}, {}}, {}));
    planning.host.server.enqueue(HttpAnswer::json(
        R"({"id":"msg_01","type":"message","role":"assistant","model":"claude-sonnet-4-5","content":[],"stop_reason":"refusal",)"
        R"("usage":{"input_tokens":900,"output_tokens":3}})"));

    const PostIdeas::Ideas ideas = planning.ask(snapshot());
    ASSERT_TRUE(ideas.hasError()) << outcome(ideas).toStdString();
    EXPECT_EQ(ideas.error().kind(), AgentError::Kind::refused);
    ASSERT_EQ(planning.host.server.requests().size(), 1);
    EXPECT_EQ(planning.host.received().target, "/v1/messages");
    // Without web access the schema travels as the answer format, read as JSON.
    EXPECT_EQ(TestSupport::jsonBody(planning.host.received())[u"output_config"][u"format"][u"schema"],
              QJsonDocument::fromJson(PostIdeas::schema).object());
    EXPECT_EQ(planning.usage.records().size(), 1);
}
