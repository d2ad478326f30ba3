/*
 * Checks the OpenAI Responses API provider against a fake HTTPS host. It covers the exact request
 * body for plain, web and image jobs, a schema that fails before sending, how output items become
 * text, refusals or errors, and how the model list is filtered and ordered. The fixture builds a
 * fresh provider per call over one shared host, whose server queues answers and records requests.
 * A last test calls the static parseModels directly on single ids.
 */
#include "agents/openai_api_provider.h"
#include "tests/support/https_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace QSAgents;
using QSCore::AIProvider;
using TestSupport::FakeAPIHost;
using TestSupport::HttpAnswer;
using TestSupport::json;

namespace {

class OpenAIAPI : public testing::Test {
protected:
    // The model "gpt-test" is what the expected bodies carry under "model".
    OpenAIAPIProvider provider() const
    {
        return {TestSupport::apiConnection(AIProvider::openAI, QStringLiteral("gpt-test")),
                QString::fromLatin1(TestSupport::testKey), host.transport()};
    }

    FakeAPIHost host;
};

// A message of the Responses API holding the parts given.
QByteArray message(const char* parts)
{
    // Builds one complete message output item; callers list several of them, or mix them with
    // other items, inside "output".
    return QByteArray(R"({"type":"message","role":"assistant","status":"completed","content":[)") + parts + "]}";
}

} // namespace

TEST_F(OpenAIAPI, TheJobRequestCarriesExactlyWhatTheJobNeeds)
{
    QJsonObject plain = json(R"({"model":"gpt-test","instructions":"You are a careful test.","input":"Say ok.",)"
                             R"("max_output_tokens":32000,"reasoning":{"effort":"high"},"store":false,)"
                             R"("text":{"format":{"type":"json_schema","name":"connection_test","strict":true}}})")
                            .toObject();
    // QJsonObject values are copies, so the nested format and text objects must be taken out,
    // changed and inserted back in turn.
    QJsonObject text = plain[u"text"].toObject();
    QJsonObject format = text[u"format"].toObject();
    format.insert(u"schema", json(TestSupport::testSchema));
    text.insert(u"format", format);
    plain.insert(u"text", text);

    // Web access only adds the web_search tool. Unlike Gemini, the schema stays strict in
    // text.format.
    QJsonObject web = plain;
    web.insert(u"tools", json(R"([{"type":"web_search"}])"));

    QJsonObject pictures = plain;
    // With images, input turns from a string into one user message whose input_image data URLs
    // come before the input_text.
    pictures.insert(u"input", json(R"([{"role":"user","content":[)"
                                   R"({"type":"input_image","image_url":"data:image/png;base64,iVBORw0KGgotZmlyc3Q="},)"
                                   R"({"type":"input_image","image_url":"data:image/jpeg;base64,/9j/LXBpY3R1cmUtMQ=="},)"
                                   R"({"type":"input_text","text":"Say ok."}]}])"));

    struct Case {
        const char* name;
        bool webAccess;
        int images;
        QJsonObject expected;
    };
    const Case cases[] = {
        {"without web access", false, 0, plain},
        {"with web access, still strict", true, 0, web},
        {"with two pictures", false, 2, pictures},
    };
    for (const Case& c : cases) {
        // An empty output closes the exchange; this test checks only the request body.
        host.server.enqueue(HttpAnswer::json(R"({"output":[]})"));
        provider().run(TestSupport::jobRequest(c.webAccess, c.images), {});
        EXPECT_EQ(TestSupport::jsonBody(host.server.requests().last()), c.expected) << c.name;
    }
}

TEST_F(OpenAIAPI, ASchemaThatIsNotJSONFailsBeforeAnythingIsSent)
{
    AgentRequest request = TestSupport::jobRequest(true);
    // The schema is parsed even with web access, so text that is not JSON fails before any
    // connection.
    request.schema = QStringLiteral("type: object");
    const auto result = provider().run(request, {});
    ASSERT_TRUE(result.hasError());
    EXPECT_EQ(result.error().kind(), AgentError::Kind::failed);
    EXPECT_EQ(host.server.connectionCount(), 0);
}

TEST_F(OpenAIAPI, AnswersAreRead)
{
    const AgentError noText = AgentError::invalidOutput(QStringLiteral("OpenAI returned no text."));
    struct Case {
        const char* name;
        QByteArray body;
        AgentResult<AgentResponse> expected;
    };
    // An "incomplete" status is an error even when the text is good. Reasoning and web_search_call
    // items are skipped, and output_text is joined across messages ("{\"word\":" + "\"o" +
    // "k\"}"). A refusal anywhere refuses. Non-object items and non-string text give noText. Text
    // is not checked for JSON. With no model in the answer the result's model is empty.
    // cached_tokens is not added, and a missing input_tokens counts as 0.
    const Case cases[] = {
        {"incomplete, even with text",
         R"({"status":"incomplete","incomplete_details":{"reason":"max_output_tokens"},"output":[)"
             + message(R"({"type":"output_text","text":"{\"word\":\"ok\"}"})") + "]}",
         AgentError::invalidOutput(QStringLiteral("The response was incomplete and was cut off."))},
        {"other items skipped, texts joined across messages",
         R"({"status":"completed","model":"gpt-test-1","output":[{"type":"reasoning","summary":[]},)"
             + message(R"({"type":"output_text","text":"{\"word\":"},{"type":"output_text","text":"\"o"})")
             + R"(,{"type":"web_search_call","status":"completed"},)" + message(R"({"type":"output_text","text":"k\"}"})")
             + R"(],"usage":{"input_tokens":30,"output_tokens":9}})",
         TestSupport::answer(R"({"word":"ok"})", QStringLiteral("gpt-test-1"), 30, 9)},
        {"refusal after text", R"({"output":[)" + message(R"({"type":"output_text","text":"{}"},{"type":"refusal","refusal":"No."})") + "]}",
         AgentError::refused()},
        {"refusal in a later message", R"({"output":[)" + message(R"({"type":"output_text","text":"{}"})") + ","
             + message(R"({"type":"refusal","refusal":"No."})") + "]}",
         AgentError::refused()},
        {"no messages", R"({"status":"completed","output":[{"type":"reasoning","summary":[]}]})", noText},
        {"output of mixed kinds", R"({"output":[)" + message(R"({"type":"output_text","text":"{}"})") + R"(,"loose"]})", noText},
        {"text that is not text", R"({"output":[)" + message(R"({"type":"output_text","text":["{}"]})") + "]}", noText},
        {"taken as it stands", R"({"output":[)" + message(R"({"type":"output_text","text":"not json"})") + "]}",
         TestSupport::answer("not json", {}, 0, 0)},
        {"no cache counts added, missing input counts 0",
         R"({"output":[)" + message(R"({"type":"output_text","text":"{}"})")
             + R"(],"usage":{"input_tokens_details":{"cached_tokens":50},"output_tokens":4}})",
         TestSupport::answer("{}", {}, 0, 4)},
    };
    // Each case gets its own queued answer and the whole result is compared.
    for (const Case& c : cases) {
        host.server.enqueue(HttpAnswer::json(c.body));
        EXPECT_EQ(provider().run(TestSupport::jobRequest(false), {}), c.expected) << c.name;
    }
}

TEST_F(OpenAIAPI, TheModelListHoldsOnlyChatModelsNewestFirst)
{
    // Only chat models are kept. Dated snapshots, audio, search, image, realtime, transcribe, tts,
    // instruct, embedding, moderation, chatgpt-latest and numeric ids are dropped.
    host.server.enqueue(HttpAnswer::json(R"({"object":"list","data":[)"
                                         R"({"id":"gpt-4o","object":"model","created":1715367049,"owned_by":"system"},)"
                                         R"({"id":"o3-mini","object":"model","created":1737146383},)"
                                         R"({"id":"gpt-4o-2024-08-06","object":"model","created":1722814719},)"
                                         R"({"id":"gpt-4o-audio-preview","created":1727460443},)"
                                         R"({"id":"gpt-4o-search-preview","created":1741388720},)"
                                         R"({"id":"gpt-image-1","created":1745517030},)"
                                         R"({"id":"gpt-4o-realtime-preview","created":1727659998},)"
                                         R"({"id":"gpt-4o-mini-transcribe","created":1742068463},)"
                                         R"({"id":"gpt-4o-mini-tts","created":1742403959},)"
                                         R"({"id":"gpt-3.5-turbo-instruct","created":1692901427},)"
                                         R"({"id":"text-embedding-3-small","created":1705948997},)"
                                         R"({"id":"omni-moderation-latest","created":1731689265},)"
                                         R"({"id":"chatgpt-4o-latest","created":1723515131},)"
                                         R"({"id":"gpt-5","object":"model","created":1754425777},)"
                                         R"({"id":"o1","created":1734375816},)"
                                         R"({"id":"gpt-4.1"},)"
                                         R"({"id":"gpt-4.1-mini","created":"yesterday"},)"
                                         R"({"id":"o4-mini","created":1734375816},)"
                                         R"({"id":5,"created":1800000000}]})"));
    // Larger created values come first. o1 and o4-mini share one value and keep their list order.
    // gpt-4.1 (no created) and gpt-4.1-mini (text created) go last in list order, and each label
    // is the id.
    QList<ModelOption> expected;
    for (const char* id : {"gpt-5", "o3-mini", "o1", "o4-mini", "gpt-4o", "gpt-4.1", "gpt-4.1-mini"})
        expected.append({QString::fromLatin1(id), QString::fromLatin1(id)});
    EXPECT_EQ(provider().availableModels({}), expected);
    EXPECT_EQ(host.received().header("authorization"), QByteArray("Bearer ") + TestSupport::testKey);
}

TEST(OpenAIModelList, IdsEndingInADateOrHoldingALineBreakAreNeverListed)
{
    struct Case {
        const char* id;
        bool listed;
    };
    const Case cases[] = {
        {"gpt-4o", true},
        {"gpt-4o-2024-08-06", false},
        {"gpt-4o-2024-08-06\n", false},
        {"gpt-4o-2024-08-06\r\n", false},
        {"gpt-4o-2024-08-06-beta", true},
        {"gpt-4o\n", false},
        {"o3\r\n", false},
        {"gpt-4o\u2028", false},
    };
    for (const Case& c : cases) {
        // The single id is wrapped in a data list and serialized, so parseModels gets raw bytes as
        // from the wire.
        const QJsonObject list{{"data", QJsonArray{QJsonObject{{"id", QString::fromUtf8(c.id)}}}}};
        // The id is printed percent-encoded so line breaks are visible in a failure message.
        EXPECT_EQ(OpenAIAPIProvider::parseModels(QJsonDocument(list).toJson()).size(), c.listed ? 1 : 0)
            << QByteArray(c.id).toPercentEncoding().constData();
    }
}
