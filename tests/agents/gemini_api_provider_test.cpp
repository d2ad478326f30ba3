/*
 * Checks the Gemini provider against a fake HTTPS host. Each test queues canned answers on the
 * host's loopback server and builds a fresh provider bound to that host's transport. It then runs
 * a job or asks for the model list and compares either the recorded request or the returned
 * result. The tests cover the exact JSON body for plain, web and image jobs, how the model is
 * encoded into the URL path, when the schema must parse, how answers become results or errors, and
 * how the model list is filtered.
 */
#include "agents/gemini_api_provider.h"
#include "tests/support/https_fixture.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace QSAgents;
using QSCore::AIProvider;
using TestSupport::FakeAPIHost;
using TestSupport::HttpAnswer;
using TestSupport::json;

namespace {

// One host lives for the whole test while provider() builds a new provider on each call, so every
// run in a loop shares one answer queue and one request log.
class GeminiAPI : public testing::Test {
protected:
    // The default model "gemini-test" is what makes the expected target
    // /v1beta/models/gemini-test:generateContent.
    GeminiAPIProvider provider(const QString& model = QStringLiteral("gemini-test")) const
    {
        return {TestSupport::apiConnection(AIProvider::gemini, model), QString::fromLatin1(TestSupport::testKey),
                host.transport()};
    }

    // Holds the loopback server and the record of requests the provider built; host.transport() is
    // what connects the two.
    FakeAPIHost host;
};

// An answer whose first candidate holds the parts given.
QByteArray candidate(const char* parts, const char* finishReason = "STOP")
{
    // The top-level object is left open after the candidates array, so the caller must close it,
    // either with a trailing "}" or through withUsage.
    return QByteArray(R"({"candidates":[{"content":{"role":"model","parts":[)") + parts + R"(]},"finishReason":")"
        + finishReason + "\"}]";
}

QByteArray withUsage(const QByteArray& answerHead, const char* usage = nullptr)
{
    // Closes the object that candidate opened, adding a usageMetadata field first only when usage
    // is given; with nullptr it appends just "}".
    return answerHead + (usage ? QByteArray(R"(,"usageMetadata":)") + usage : QByteArray()) + "}";
}

} // namespace

// Bodies are compared as whole JSON objects, so any extra or missing field fails the case.
TEST_F(GeminiAPI, TheJobRequestCarriesExactlyWhatTheJobNeeds)
{
    // Without web access the schema is sent as responseJsonSchema with a JSON mime type, which
    // lets the service enforce it.
    QJsonObject plain = json(R"({"contents":[{"role":"user","parts":[{"text":"Say ok."}]}],)"
                             R"("systemInstruction":{"parts":[{"text":"You are a careful test."}]}})")
                            .toObject();
    plain.insert(u"generationConfig",
                 QJsonObject{{u"responseMimeType"_qs, u"application/json"_qs}, {u"responseJsonSchema"_qs, json(TestSupport::testSchema)}});

    // With web access the googleSearch and urlContext tools are sent and there is no
    // generationConfig. The schema instead follows the system text after a blank line, so it
    // reaches the model only as words.
    QJsonObject web = json(R"({"contents":[{"role":"user","parts":[{"text":"Say ok."}]}],)"
                           R"("tools":[{"googleSearch":{}},{"urlContext":{}}]})")
                          .toObject();
    web.insert(u"systemInstruction",
               QJsonObject{{u"parts"_qs, QJsonArray{QJsonObject{
                                             {u"text"_qs, QStringLiteral("You are a careful test.\n\nReturn only one JSON object "
                                                                        "matching this JSON Schema:\n")
                                                              + QString::fromLatin1(TestSupport::testSchema)}}}}});

    // The images come as inlineData parts ahead of the text part, in the order they were given
    // (PNG, then JPEG).
    QJsonObject pictures = plain;
    pictures.insert(u"contents", json(R"([{"role":"user","parts":[)"
                                      R"({"inlineData":{"mimeType":"image/png","data":"iVBORw0KGgotZmlyc3Q="}},)"
                                      R"({"inlineData":{"mimeType":"image/jpeg","data":"/9j/LXBpY3R1cmUtMQ=="}},)"
                                      R"({"text":"Say ok."}]}])"));

    struct Case {
        const char* name;
        bool webAccess;
        int images;
        QJsonObject expected;
    };
    const Case cases[] = {
        {"without web access", false, 0, plain},
        {"with web access", true, 0, web},
        {"with two pictures", false, 2, pictures},
    };
    for (const Case& c : cases) {
        // The queued answer only closes the exchange; this test ignores the result and inspects
        // the request.
        host.server.enqueue(HttpAnswer::json(candidate(R"({"text":"{}"})") + "}"));
        provider().run(TestSupport::jobRequest(c.webAccess, c.images), {});
        // last() is the request from this iteration, because the server keeps every request across
        // the loop.
        const auto received = host.server.requests().last();
        EXPECT_EQ(received.target, "/v1beta/models/gemini-test:generateContent") << c.name;
        EXPECT_EQ(TestSupport::jsonBody(received), c.expected) << c.name;
    }
}

TEST_F(GeminiAPI, TheModelStaysOnePathSegment)
{
    struct Case {
        const char* model;
        QByteArray target;
    };
    // "/" becomes %2F, so "../../v1/files" cannot climb out of models/. "?" and "#" are encoded,
    // so no query or fragment is added. An existing "%2F" becomes "%252F", so it is not decoded
    // later. ":" becomes %3A, so it cannot clash with ":generateContent". "è" is sent as its UTF-8
    // bytes %C3%A8.
    const Case cases[] = {
        {"gemini-2.5-pro", "/v1beta/models/gemini-2.5-pro:generateContent"},
        {"../../v1/files", "/v1beta/models/..%2F..%2Fv1%2Ffiles:generateContent"},
        {"a?alt=sse#x", "/v1beta/models/a%3Falt%3Dsse%23x:generateContent"},
        {"b c%2F:d", "/v1beta/models/b%20c%252F%3Ad:generateContent"},
        {"modèle", "/v1beta/models/mod%C3%A8le:generateContent"},
    };
    for (const Case& c : cases) {
        host.server.enqueue(HttpAnswer::json(candidate(R"({"text":"{}"})") + "}"));
        EXPECT_TRUE(provider(QString::fromUtf8(c.model)).run(TestSupport::jobRequest(false), {}).hasValue()) << c.model;
        EXPECT_EQ(host.server.requests().last().target, c.target) << c.model;
        // The built URL keeps the public host whatever the model holds; only the transport sends
        // it to loopback.
        EXPECT_EQ(host.built().last().url.host(), QStringLiteral("generativelanguage.googleapis.com")) << c.model;
    }
}

TEST_F(GeminiAPI, TheSchemaIsReadOnlyWhenTheServiceEnforcesIt)
{
    // Without web access the schema has to be parsed to go into generationConfig, so "{broken"
    // fails as Kind::failed before any connection.
    AgentRequest request = TestSupport::jobRequest(false);
    request.schema = QStringLiteral("{broken");
    const auto refused = provider().run(request, {});
    ASSERT_TRUE(refused.hasError());
    EXPECT_EQ(refused.error().kind(), AgentError::Kind::failed);
    EXPECT_EQ(host.server.connectionCount(), 0);

    // With web access the same broken schema is only pasted into the system text, so nothing
    // parses it and the run succeeds.
    request.webAccess = true;
    host.server.enqueue(HttpAnswer::json(candidate(R"({"text":"{}"})") + "}"));
    EXPECT_TRUE(provider().run(request, {}).hasValue());
}

TEST_F(GeminiAPI, AnswersAreRead)
{
    // One shared error for an answer with no candidates and for a candidate whose parts are not
    // all objects.
    const AgentError noResult = AgentError::invalidOutput(QStringLiteral("Gemini returned no usable result."));
    struct Case {
        const char* name;
        QByteArray body;
        AgentResult<AgentResponse> expected;
    };
    // RECITATION, SAFETY and IMAGE_SAFETY refuse even when the text is a valid object, while
    // lowercase "safety" is not matched and passes. A blockReason refuses even when it is null.
    // Thought parts are dropped. Text parts are joined and anything before the object is cut, so
    // "Result: " disappears. Input is promptTokenCount plus toolUsePromptTokenCount (100+20=120)
    // and output is candidatesTokenCount plus thoughtsTokenCount (7+50=57). totalTokenCount is not
    // used, and modelVersion replaces the configured model.
    const Case cases[] = {
        {"recitation despite an object", withUsage(candidate(R"({"text":"{\"word\":\"ok\"}"})", "RECITATION")), AgentError::refused()},
        {"safety", withUsage(candidate(R"({"text":"{}"})", "SAFETY")), AgentError::refused()},
        {"image safety", withUsage(candidate(R"({"text":"{}"})", "IMAGE_SAFETY")), AgentError::refused()},
        {"refusal reasons are exact", withUsage(candidate(R"({"text":"{}"})", "safety")), TestSupport::answer("{}", QStringLiteral("gemini-test"), 0, 0)},
        {"cut off", withUsage(candidate(R"({"text":"{\"word\":"})", "MAX_TOKENS")),
         AgentError::invalidOutput(QStringLiteral("The response was too long and was cut off."))},
        {"blocked prompt", R"({"promptFeedback":{"blockReason":"OTHER"},"usageMetadata":{"promptTokenCount":9}})", AgentError::refused()},
        {"blocked prompt without a reason's value", R"({"promptFeedback":{"blockReason":null}})", AgentError::refused()},
        {"thoughts skipped",
         withUsage(candidate(R"({"text":"{\"word\":\"thinking\"}","thought":true},{"text":"{\"word\":\"ok\"}"})")),
         TestSupport::answer(R"({"word":"ok"})", QStringLiteral("gemini-test"), 0, 0)},
        {"text joined across parts", withUsage(candidate(R"({"text":"Result: {\"wo"},{"text":"rd\":"},{"text":"\"ok\"}"})")),
         TestSupport::answer(R"({"word":"ok"})", QStringLiteral("gemini-test"), 0, 0)},
        {"no candidates", R"({"usageMetadata":{"promptTokenCount":3}})", noResult},
        {"parts of mixed kinds", withUsage(candidate(R"({"text":"{}"},"loose")")), noResult},
        {"model version and every count",
         R"({"modelVersion":"gemini-2.5-pro-002","candidates":[{"content":{"parts":[{"text":"{}"}]}}],)"
         R"("usageMetadata":{"promptTokenCount":100,"toolUsePromptTokenCount":20,"candidatesTokenCount":7,"thoughtsTokenCount":50,"totalTokenCount":177}})",
         TestSupport::answer("{}", QStringLiteral("gemini-2.5-pro-002"), 120, 57)},
    };
    // Each case gets its own queued answer, and the result is compared whole: text, model and both
    // counts.
    for (const Case& c : cases) {
        host.server.enqueue(HttpAnswer::json(c.body));
        EXPECT_EQ(provider().run(TestSupport::jobRequest(false), {}), c.expected) << c.name;
    }
}

TEST_F(GeminiAPI, TheModelListHoldsTextModelsThatGenerateContent)
{
    // Only "models/" names whose methods include generateContent and are all strings survive. The
    // embedding, speech, live, image, robotics, computer-use, native-audio, gemma and tunedModels
    // entries are dropped, and so are the ones with missing or numeric methods. A missing
    // displayName falls back to the id, and the order is kept as given.
    host.server.enqueue(HttpAnswer::json(
        R"({"models":[)"
        R"({"name":"models/gemini-2.5-pro","displayName":"Gemini 2.5 Pro","supportedGenerationMethods":["generateContent","countTokens"]},)"
        R"({"name":"models/gemini-2.5-flash","supportedGenerationMethods":["countTokens","generateContent"]},)"
        R"({"name":"models/gemini-embedding-001","displayName":"Embedding","supportedGenerationMethods":["embedContent"]},)"
        R"({"name":"models/gemini-2.5-flash-preview-tts","supportedGenerationMethods":["generateContent"]},)"
        R"({"name":"models/gemini-2.0-flash-live-001","supportedGenerationMethods":["generateContent","bidiGenerateContent"]},)"
        R"({"name":"models/gemini-2.5-flash-image","supportedGenerationMethods":["generateContent"]},)"
        R"({"name":"models/gemini-robotics-er-1.5-preview","supportedGenerationMethods":["generateContent"]},)"
        R"({"name":"models/gemini-2.5-computer-use-preview","supportedGenerationMethods":["generateContent"]},)"
        R"({"name":"models/gemini-native-audio","supportedGenerationMethods":["generateContent"]},)"
        R"({"name":"models/gemini-no-methods","displayName":"No methods"},)"
        R"({"name":"models/gemini-odd-methods","supportedGenerationMethods":["generateContent",1]},)"
        R"({"name":"models/gemma-3-27b-it","supportedGenerationMethods":["generateContent"]},)"
        R"({"name":"tunedModels/gemini-x","supportedGenerationMethods":["generateContent"]},)"
        R"({"name":"models/gemini-1.5-pro","displayName":"Gemini 1.5 Pro","supportedGenerationMethods":["generateContent"]}],)"
        R"("nextPageToken":"Chxtb2RlbHM"})"));
    EXPECT_EQ(provider().availableModels({}), (QList<ModelOption>{
                                                  {QStringLiteral("gemini-2.5-pro"), QStringLiteral("Gemini 2.5 Pro")},
                                                  {QStringLiteral("gemini-2.5-flash"), QStringLiteral("gemini-2.5-flash")},
                                                  {QStringLiteral("gemini-1.5-pro"), QStringLiteral("Gemini 1.5 Pro")},
                                              }));
    // The answer offers nextPageToken, yet only one request is made, so further pages are not
    // fetched.
    EXPECT_EQ(host.server.requestCount(), 1);
}
