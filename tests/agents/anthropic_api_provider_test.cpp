/*
 * Tests AnthropicAPIProvider against a local fake HTTPS host: the JSON body and headers it sends
 * for each kind of job, how it resumes paused web-research turns, how it reads final answers and
 * token counts, and how it reads the model list. Each test queues canned answers on host.server
 * before calling run, then looks at the requests the server recorded. provider() builds a fresh
 * provider on the fixture's transport for each call, so calls share only the fake host and its
 * queue.
 */
#include "agents/anthropic_api_provider.h"
#include "tests/support/https_fixture.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace QSAgents;
using namespace std::chrono_literals;
using QSCore::AIProvider;
using TestSupport::FakeAPIHost;
using TestSupport::HttpAnswer;
using TestSupport::json;

namespace {

// The fixture owns the fake host; answerWith queues one JSON answer and then runs a job, so each
// case gets exactly one reply.
class AnthropicAPI : public testing::Test {
protected:
    AnthropicAPIProvider provider() const
    {
        return {TestSupport::apiConnection(AIProvider::anthropic, QStringLiteral("claude-test")),
                QString::fromLatin1(TestSupport::testKey), host.transport()};
    }
    AgentResult<AgentResponse> answerWith(const QByteArray& body, bool webAccess = false)
    {
        host.server.enqueue(HttpAnswer::json(body));
        return provider().run(TestSupport::jobRequest(webAccess), {});
    }

    FakeAPIHost host;
};

// The system prompt a web job must send: a web job sends no structured output format, so the
// schema travels in the prompt text instead.
const QString webSystem = QStringLiteral("You are a careful test.\n\nReturn only one JSON object matching this JSON Schema:\n")
    + QString::fromLatin1(TestSupport::testSchema);

// A paused answer of a web search in progress; each one is told apart by its tool call's id.
QJsonObject paused(int index)
{
    // The tool call's id grows with index so the resumed conversation can be checked turn by turn;
    // each pause counts 10 + 1 = 11 input tokens and 2 output tokens.
    const QByteArray text = R"({"type":"message","role":"assistant","model":"claude-test","stop_reason":"pause_turn",)"
                            R"("usage":{"input_tokens":10,"cache_read_input_tokens":1,"output_tokens":2},"content":[)"
                            R"({"type":"server_tool_use","id":"srvtoolu_)"
        + QByteArray::number(index) + R"(","name":"web_search","input":{"query":"launch forums"}}]})";
    return json(text.constData()).toObject();
}

} // namespace

TEST_F(AnthropicAPI, TheJobRequestCarriesExactlyWhatTheJobNeeds)
{
    struct Case {
        const char* name;
        bool webAccess;
        int images;
        QJsonObject expected;
    };
    // A plain job asks for high effort and a JSON-schema format; the schema itself is spliced into
    // the format below from the test schema.
    QJsonObject plain = json(R"({"model":"claude-test","max_tokens":16000,"fallbacks":"default",)"
                             R"("system":"You are a careful test.","messages":[{"role":"user","content":"Say ok."}],)"
                             R"("output_config":{"effort":"high","format":{"type":"json_schema"}}})")
                            .toObject();
    QJsonObject format = plain[u"output_config"].toObject();
    QJsonObject schemaFormat = format[u"format"].toObject();
    schemaFormat.insert(u"schema", json(TestSupport::testSchema));
    format.insert(u"format", schemaFormat);
    plain.insert(u"output_config", format);

    // A web job keeps the effort but drops the format, sends the system prompt that carries the
    // schema, and offers web search and web fetch tools, eight uses each.
    QJsonObject web = plain;
    web.insert(u"system", webSystem);
    web.insert(u"output_config", json(R"({"effort":"high"})"));
    web.insert(u"tools", json(R"([{"type":"web_search_20260209","name":"web_search","max_uses":8},)"
                              R"({"type":"web_fetch_20260209","name":"web_fetch","max_uses":8}])"));

    // Pictures turn the user content into an array: each picture becomes a base64 image block with
    // its media type, in order, and the prompt text comes last.
    QJsonObject pictures = plain;
    pictures.insert(u"messages", json(R"([{"role":"user","content":[)"
                                      R"({"type":"image","source":{"type":"base64","media_type":"image/png","data":"iVBORw0KGgotZmlyc3Q="}},)"
                                      R"({"type":"image","source":{"type":"base64","media_type":"image/jpeg","data":"/9j/LXBpY3R1cmUtMQ=="}},)"
                                      R"({"type":"text","text":"Say ok."}]}])"));

    const Case cases[] = {
        {"without web access", false, 0, plain},
        {"with web access", true, 0, web},
        {"with two pictures", false, 2, pictures},
    };
    // Each run needs its own queued answer, and only the last recorded request is compared.
    for (const Case& c : cases) {
        host.server.enqueue(HttpAnswer::json(R"({"content":[{"type":"text","text":"{}"}]})"));
        provider().run(TestSupport::jobRequest(c.webAccess, c.images), {});
        const auto received = host.server.requests().last();
        EXPECT_EQ(TestSupport::jsonBody(received), c.expected) << c.name;
        // Every request carries the API version header, the beta feature header, and the key in
        // x-api-key.
        EXPECT_EQ(received.header("anthropic-version"), "2026-10-21") << c.name;
        EXPECT_EQ(received.header("anthropic-beta"), "server-side-fallback-2026-07-01") << c.name;
        EXPECT_EQ(received.header("x-api-key"), TestSupport::testKey) << c.name;
    }
}

TEST_F(AnthropicAPI, ASchemaThatIsNotJSONFailsBeforeAnythingIsSent)
{
    // A schema that does not parse must fail with the failed kind for both kinds of job, even a
    // web job that only places the schema in its prompt.
    for (const bool webAccess : {false, true}) {
        AgentRequest request = TestSupport::jobRequest(webAccess);
        request.schema = QStringLiteral(R"({"type":"object",)");
        const auto result = provider().run(request, {});
        ASSERT_TRUE(result.hasError());
        EXPECT_EQ(result.error().kind(), AgentError::Kind::failed);
        EXPECT_TRUE(result.error().description().startsWith(QLatin1String("The answer format of this job is not valid JSON: ")))
            << testing::PrintToString(result);
    }
    // No connection is opened at all, so the check comes before any network use.
    EXPECT_EQ(host.server.connectionCount(), 0);
}

TEST_F(AnthropicAPI, PausedTurnsAreResumedWithTheWholeConversation)
{
    // Five paused answers come before the final one; after each pause the provider resends the
    // whole conversation, which grows each time.
    for (int i = 0; i < 5; ++i)
        host.server.enqueue(HttpAnswer::json(TestSupport::compactJSON(paused(i))));
    host.server.enqueue(HttpAnswer::json(R"({"model":"claude-test","stop_reason":"end_turn","content":[)"
                                         R"({"type":"text","text":"Found them: {\"word\":\"ok\"}"}],)"
                                         R"("usage":{"input_tokens":100,"cache_creation_input_tokens":3,"output_tokens":20}})"));

    // Input tokens add up over all six answers, 5 × 11 + 100 + 3 = 158, and output tokens to 5 × 2
    // + 20 = 30; the object is pulled out of the words around it.
    EXPECT_EQ(provider().run(TestSupport::jobRequest(true), {}),
              TestSupport::answer(R"({"word":"ok"})", QStringLiteral("claude-test"), 5 * 11 + 103, 5 * 2 + 20));

    ASSERT_EQ(host.server.requestCount(), 6);
    // Request i holds the user message followed by the contents of the i paused answers before it,
    // each copied as it was received.
    for (int i = 0; i < 6; ++i) {
        const QJsonArray messages = TestSupport::jsonBody(host.server.requests().at(i))[u"messages"].toArray();
        ASSERT_EQ(messages.size(), 1 + i) << i;
        EXPECT_EQ(messages.first()[u"role"], u"user"_qs);
        for (int turn = 1; turn <= i; ++turn) {
            EXPECT_EQ(messages.at(turn)[u"role"], u"assistant"_qs);
            EXPECT_EQ(messages.at(turn)[u"content"], paused(turn - 1)[u"content"]);
        }
    }
}

TEST_F(AnthropicAPI, ASixthPauseEndsTheJob)
{
    // The sixth pause is one too many: the seventh queued answer is never requested, and the job
    // fails after six requests.
    for (int i = 0; i < 6; ++i)
        host.server.enqueue(HttpAnswer::json(TestSupport::compactJSON(paused(i))));
    host.server.enqueue(HttpAnswer::json(R"({"content":[{"type":"text","text":"{}"}]})"));
    EXPECT_EQ(provider().run(TestSupport::jobRequest(true), {}),
              AgentError::failed(QStringLiteral("Anthropic web research did not finish.")));
    EXPECT_EQ(host.server.requestCount(), 6);
}

TEST_F(AnthropicAPI, FinalAnswersAreRead)
{
    // Shared by every case in which no usable text block is found.
    const AgentError noText = AgentError::invalidOutput(QStringLiteral("Anthropic returned no text."));
    // Each case names the job kind and gives the raw answer body and the result it must produce.
    struct Case {
        const char* name;
        bool webAccess;
        QByteArray body;
        AgentResult<AgentResponse> expected;
    };
    // A refusal wins over any text, and max_tokens is reported as cut off. Content must be an
    // array of text blocks; one item that is not an object, or a text that is not a string, gives
    // no text at all. Web answers join their text blocks and extract the object, skipping tool
    // blocks, while schema answers are returned untouched.
    const Case cases[] = {
        {"refusal with text", false, R"({"stop_reason":"refusal","content":[{"type":"text","text":"{\"word\":\"no\"}"}]})",
         AgentError::refused()},
        {"cut off", false, R"({"stop_reason":"max_tokens","content":[{"type":"text","text":"{\"word\":"}]})",
         AgentError::invalidOutput(QStringLiteral("The response was too long and was cut off."))},
        {"only tool blocks", true, R"({"stop_reason":"end_turn","content":[{"type":"server_tool_use","id":"s1"}]})", noText},
        {"paused without content", true, R"({"stop_reason":"pause_turn"})", noText},
        {"content of mixed kinds", false, R"({"content":[{"type":"text","text":"{}"},"loose text"]})", noText},
        {"text that is not text", false, R"({"content":[{"type":"text","text":7},{"type":"text"}]})", noText},
        {"web answer with words and tool results around the object", true,
         R"({"model":"claude-test","content":[{"type":"server_tool_use","id":"s1","name":"web_search"},)"
         R"({"type":"web_search_tool_result","tool_use_id":"s1","content":[]},{"type":"text","text":"Here it is: {\"word\":"},)"
         R"({"type":"text","text":"\"ok\"} Hope that helps."}],"usage":{"input_tokens":1,"output_tokens":2}})",
         TestSupport::answer(R"({"word":"ok"})", QStringLiteral("claude-test"), 1, 2)},
        {"web answer without an object", true, R"({"content":[{"type":"text","text":"No forums found."}]})",
         AgentError::invalidOutput(QStringLiteral("Anthropic returned no usable result."))},
        {"schema answer is taken as it stands", false, R"({"content":[{"type":"text","text":" not json "}]})",
         TestSupport::answer(" not json ", {}, 0, 0)},
        {"cached input tokens count", false,
         R"({"model":7,"content":[{"type":"text","text":"{}"}],"usage":{"input_tokens":10,"cache_creation_input_tokens":5,)"
         R"("cache_read_input_tokens":100,"output_tokens":7}})",
         TestSupport::answer("{}", {}, 115, 7)},
        {"counts that are not whole numbers", false,
         R"({"content":[{"type":"text","text":"{}"}],"usage":{"input_tokens":1.5,"cache_read_input_tokens":"9","output_tokens":null}})",
         TestSupport::answer("{}", {}, 0, 0)},
    };
    // A model that is not a string gives an empty model, and a usage count that is not a whole
    // number counts as zero. Cache writes and reads add to the input tokens: 10 + 5 + 100 = 115.
    for (const Case& c : cases)
        EXPECT_EQ(answerWith(c.body, c.webAccess), c.expected) << c.name;
}

TEST_F(AnthropicAPI, TheModelListKeepsTheServicesOrderAndNames)
{
    // The list keeps the service's order and its duplicates, falls back to the id when
    // display_name is missing or not a string, and drops an entry whose id is not a string.
    host.server.enqueue(HttpAnswer::json(
        R"({"data":[{"type":"model","id":"claude-opus-4-1-20250805","display_name":"Claude Opus 4.1","created_at":"2025-08-05T00:00:00Z"},)"
        R"({"type":"model","id":"claude-haiku-4-5"},{"type":"model","id":42,"display_name":"Not an id"},)"
        R"({"type":"model","id":"claude-opus-4-1-20250805","display_name":7}],"has_more":true,"first_id":"a","last_id":"b"})"));
    EXPECT_EQ(provider().availableModels({}), (QList<ModelOption>{
                                                  {QStringLiteral("claude-opus-4-1-20250805"), QStringLiteral("Claude Opus 4.1")},
                                                  {QStringLiteral("claude-haiku-4-5"), QStringLiteral("claude-haiku-4-5")},
                                                  {QStringLiteral("claude-opus-4-1-20250805"), QStringLiteral("claude-opus-4-1-20250805")},
                                              }));
    EXPECT_EQ(host.received().header("anthropic-version"), "2026-10-21");
    // One request only, even though has_more is true, so later pages are not fetched.
    EXPECT_EQ(host.server.requestCount(), 1);

    // A data field that is not an array, a missing data field, or one item that is not an object
    // each give an empty list.
    for (const char* body : {R"({"data":{"id":"m"}})", R"({"data":[{"id":"m"},"m2"]})", R"({"models":[{"id":"m"}]})"})
        EXPECT_TRUE(AnthropicAPIProvider::parseModels(body).isEmpty()) << body;
}
