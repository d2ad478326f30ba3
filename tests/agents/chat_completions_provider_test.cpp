/*
 * Tests ChatCompletionsProvider and checkCapabilities against FakeAPIHost, whose server replies
 * with queued answers and records what it receives. A job the connection cannot do is refused
 * locally and never sent. Each service gets a differently shaped request body: the deepSeek
 * provider puts the schema as text into the system message and asks for a plain JSON object, while
 * the kimi provider parses the schema into a strict json_schema response format with a token
 * limit. Replies are checked for finish reasons, choice shapes, JSON buried in prose, model and
 * token usage, and the model list is read by id. Each test queues an answer before each run that
 * should reach the server.
 */
#include "agents/capability_check.h"
#include "agents/chat_completions_provider.h"
#include "tests/support/https_fixture.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace QSAgents;
using QSCore::AIProvider;
using TestSupport::FakeAPIHost;
using TestSupport::HttpAnswer;
using TestSupport::json;

namespace {

class ChatCompletions : public testing::Test {
protected:
    // Every provider built here sends through host.transport(), so all traffic goes to the fake
    // host.
    ChatCompletionsProvider provider(AIProvider service, const char* model = "test-model") const
    {
        return {TestSupport::apiConnection(service, QString::fromLatin1(model)), QString::fromLatin1(TestSupport::testKey),
                host.transport()};
    }

    FakeAPIHost host;
};

// The exact text placed between the system instructions and the schema in a DeepSeek request,
// which the checks below compare against.
const QString schemaInstruction = QStringLiteral("\n\nReturn only one JSON object matching this JSON Schema:\n");

// Builds a one-choice completion body, splicing in message raw. The message must already be JSON
// object text; finishReason defaults to stop.
QByteArray choice(const char* message, const char* finishReason = "stop")
{
    return QByteArray(R"({"id":"c1","object":"chat.completion","choices":[{"index":0,"message":)") + message
        + R"(,"finish_reason":")" + finishReason + "\"}]}";
}

} // namespace

TEST(CapabilityCheck, RefusesWhatTheConnectionCannotDo)
{
    const QString noWeb = QStringLiteral(" can't search the web, which this job needs. Turn on another AI connection for it.");
    struct Case {
        AIProvider provider;
        const char* model;
        bool webAccess;
        int images;
        std::optional<AgentError> expected;
    };
    // The rows show screenshot support for the deepSeek provider depends on the exact model name.
    // deepseek-v4-flash may take two images, but deepseek-Flash is refused, so the match is
    // case-sensitive. With no images, deepseek-chat passes. The kimi provider is refused only when
    // web access is needed.
    const Case cases[] = {
        {AIProvider::kimi, "kimi-k2", true, 0, AgentError::notConfigured(QStringLiteral("Kimi") + noWeb)},
        {AIProvider::deepSeek, "deepseek-flash", true, 1, AgentError::notConfigured(QStringLiteral("DeepSeek") + noWeb)},
        {AIProvider::deepSeek, "deepseek-chat", false, 1,
         AgentError::notConfigured(QStringLiteral("DeepSeek's deepseek-chat model can't read screenshots, which this job needs."))},
        {AIProvider::deepSeek, "deepseek-Flash", false, 2,
         AgentError::notConfigured(QStringLiteral("DeepSeek's deepseek-Flash model can't read screenshots, which this job needs."))},
        {AIProvider::deepSeek, "deepseek-v4-flash", false, 2, std::nullopt},
        {AIProvider::deepSeek, "deepseek-chat", false, 0, std::nullopt},
        {AIProvider::kimi, "kimi-k2", false, 2, std::nullopt},
        {AIProvider::gemini, "gemini-2.5-pro", true, 2, std::nullopt},
        {AIProvider::anthropic, "claude", true, 2, std::nullopt},
        {AIProvider::openAI, "gpt-5", true, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto connection = TestSupport::apiConnection(c.provider, QString::fromLatin1(c.model));
        // A nullopt expectation means the job is accepted; otherwise the exact notConfigured error
        // text must match.
        EXPECT_EQ(checkCapabilities(TestSupport::jobRequest(c.webAccess, c.images), connection), c.expected)
            << QSCore::Json::enumText(c.provider).toStdString() << ' ' << c.model;
    }
}

TEST_F(ChatCompletions, AJobTheServiceCannotDoIsNeverSent)
{
    // Both refusals come back as errors from run() itself, before anything is sent.
    EXPECT_EQ(provider(AIProvider::kimi).run(TestSupport::jobRequest(true), {}).error().description(),
              QStringLiteral("Kimi can't search the web, which this job needs. Turn on another AI connection for it."));
    EXPECT_EQ(provider(AIProvider::deepSeek, "deepseek-chat").run(TestSupport::jobRequest(false, 1), {}).error().kind(),
              AgentError::Kind::notConfigured);
    // A connection count of zero proves neither refused job reached the server.
    EXPECT_EQ(host.server.connectionCount(), 0);
}

TEST_F(ChatCompletions, EachServiceGetsItsOwnRequest)
{
    // The expected DeepSeek body asks for a json_object reply and appends the schema to the system
    // text. Its user content is a list with the two images as data URLs before the text part, and
    // it has no token limit.
    QJsonObject deepSeek = json(R"({"model":"deepseek-v4-flash","response_format":{"type":"json_object"}})").toObject();
    deepSeek.insert(u"messages", QJsonArray{
                                     QJsonObject{{u"role"_qs, u"system"_qs},
                                                 {u"content"_qs, QString::fromLatin1(TestSupport::testSystem) + schemaInstruction
                                                                  + QString::fromLatin1(TestSupport::testSchema)}},
                                     json(R"({"role":"user","content":[)"
                                          R"({"type":"image_url","image_url":{"url":"data:image/png;base64,iVBORw0KGgotZmlyc3Q="}},)"
                                          R"({"type":"image_url","image_url":{"url":"data:image/jpeg;base64,/9j/LXBpY3R1cmUtMQ=="}},)"
                                          R"({"type":"text","text":"Say ok."}]})"),
                                 });
    // With no images, Kimi's user content is a plain string, and its schema goes in a strict
    // json_schema format named connection_test.
    QJsonObject kimi = json(R"({"model":"kimi-k2","messages":[{"role":"system","content":"You are a careful test."},)"
                            R"({"role":"user","content":"Say ok."}]})")
                           .toObject();
    QJsonObject jsonSchema{{u"name"_qs, u"connection_test"_qs}, {u"strict"_qs, true}, {u"schema"_qs, json(TestSupport::testSchema)}};
    kimi.insert(u"response_format", QJsonObject{{u"type"_qs, u"json_schema"_qs}, {u"json_schema"_qs, jsonSchema}});
    // Without a limit Kimi stops after about 1,024 tokens, which cuts a plan
    // or a set of post ideas short; DeepSeek's default is long enough.
    kimi.insert(u"max_completion_tokens", 32768);

    struct Case {
        AIProvider service;
        const char* model;
        int images;
        const char* url;
        QJsonObject expected;
    };
    const Case cases[] = {
        {AIProvider::deepSeek, "deepseek-v4-flash", 2, "https://api.deepseek.com/chat/completions", deepSeek},
        {AIProvider::kimi, "kimi-k2", 0, "https://api.moonshot.ai/v1/chat/completions", kimi},
    };
    for (const Case& c : cases) {
        // Each run consumes one queued answer, so one is queued per case before running it.
        host.server.enqueue(HttpAnswer::json(choice(R"({"content":"{}"})")));
        provider(c.service, c.model).run(TestSupport::jobRequest(false, c.images), {});
        // host.built() records the requests the provider built, in order, so last() is this case's
        // request.
        EXPECT_EQ(host.built().last().url, QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(TestSupport::jsonBody(host.server.requests().last()), c.expected) << c.url;
    }
}

TEST_F(ChatCompletions, OnlyKimiReadsTheSchema)
{
    AgentRequest request = TestSupport::jobRequest(false);
    // An empty system text and a schema that is not JSON show which provider parses the schema.
    request.system.clear();
    request.schema = QStringLiteral("{not json");

    // Kimi must parse the schema, so it fails with a failed error and the connection count stays
    // zero.
    const auto refused = provider(AIProvider::kimi).run(request, {});
    ASSERT_TRUE(refused.hasError());
    EXPECT_EQ(refused.error().kind(), AgentError::Kind::failed);
    EXPECT_EQ(host.server.connectionCount(), 0);

    // DeepSeek only reads the schema as text, after its own instruction line,
    // even with no instructions before it.
    host.server.enqueue(HttpAnswer::json(choice(R"({"content":"{}"})")));
    EXPECT_TRUE(provider(AIProvider::deepSeek).run(request, {}).hasValue());
    const QJsonValue system = TestSupport::jsonBody(host.received())[u"messages"][0][u"content"];
    // With no system text, the DeepSeek system message is the instruction line followed by the raw
    // schema text.
    EXPECT_EQ(system, schemaInstruction + QStringLiteral("{not json"));
}

TEST_F(ChatCompletions, AnswersAreRead)
{
    // The same error is expected for every malformed reply shape below.
    const AgentError noResult = AgentError::invalidOutput(QStringLiteral("DeepSeek returned no usable result."));
    struct Case {
        const char* name;
        QByteArray body;
        AgentResult<AgentResponse> expected;
    };
    // A length finish fails even when the content is a whole object, and a content_filter finish
    // becomes a refusal. A JSON object is found inside surrounding words and a code fence. The
    // model name and the prompt and completion counts, 40 and 3, are read from the body.
    const Case cases[] = {
        {"cut off despite a whole object", choice(R"({"content":"{\"word\":\"ok\"}"})", "length"),
         AgentError::invalidOutput(QStringLiteral("The response was too long and was cut off."))},
        {"content filter", choice(R"({"content":"{}"})", "content_filter"), AgentError::refused()},
        {"no choices", R"({"id":"c1","choices":[]})", noResult},
        {"choices missing", R"({"id":"c1"})", noResult},
        {"choices of mixed kinds", R"({"choices":[{"message":{"content":"{}"}},1]})", noResult},
        {"content that is not text", choice(R"({"content":null})"), noResult},
        {"object among words", choice(R"({"content":"Sure! ```json\n{\"word\":\"ok\"}\n```"})"),
         TestSupport::answer(R"({"word":"ok"})", {}, 0, 0)},
        {"model and usage",
         R"({"model":"deepseek-chat","choices":[{"message":{"content":"{}"},"finish_reason":"stop"}],)"
         R"("usage":{"prompt_tokens":40,"completion_tokens":3,"prompt_cache_hit_tokens":30}})",
         TestSupport::answer("{}", QStringLiteral("deepseek-chat"), 40, 3)},
    };
    for (const Case& c : cases) {
        host.server.enqueue(HttpAnswer::json(c.body));
        EXPECT_EQ(provider(AIProvider::deepSeek).run(TestSupport::jobRequest(false), {}), c.expected) << c.name;
    }
}

TEST_F(ChatCompletions, TheModelListNamesEachModelByItsId)
{
    // Entries whose id is null or missing are skipped, and each id fills both parts of its
    // ModelOption.
    host.server.enqueue(HttpAnswer::json(R"({"object":"list","data":[{"id":"kimi-k2-0905-preview","object":"model","owned_by":"moonshot"},)"
                                         R"({"id":null},{"object":"model"},{"id":"moonshot-v1-8k","object":"model"}]})"));
    EXPECT_EQ(provider(AIProvider::kimi).availableModels({}),
              (QList<ModelOption>{{QStringLiteral("kimi-k2-0905-preview"), QStringLiteral("kimi-k2-0905-preview")},
                                  {QStringLiteral("moonshot-v1-8k"), QStringLiteral("moonshot-v1-8k")}}));
    // The model list comes from the service's models path rather than from chat/completions.
    EXPECT_EQ(host.built().first().url, QUrl(QStringLiteral("https://api.moonshot.ai/v1/models")));
}
