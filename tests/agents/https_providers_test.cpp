// What every HTTPS provider does the same way, run against each one through
// the real network transport and a loopback server that speaks its vendor's
// wire format.

#include "core/background_task.h"
#include "agents/anthropic_api_provider.h"
#include "agents/api_key_text.h"
#include "agents/chat_completions_provider.h"
#include "agents/gemini_api_provider.h"
#include "agents/openai_api_provider.h"
#include "tests/support/event_wait.h"
#include "tests/support/https_fixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace QSAgents;
using namespace std::chrono_literals;
using QSCore::AIConnection;
using QSCore::AIProvider;
using TestSupport::FakeAPIHost;
using TestSupport::HttpAnswer;
using TestSupport::testKey;

namespace {

// One row per service: where its provider sends requests, how it carries the key, and one good
// answer in that service's wire format.
struct Vendor {
    const char* name; // leads the vendor's error sentences
    AIProvider provider;
    const char* host; // the vendor's public API host
    // The target the loopback server should see for a job. Gemini's holds "test-model", the model
    // of the connection TestSupport::apiConnection builds when none is given.
    QByteArray jobPath;
    // Includes the page-size query for the services that send one (limit=100, pageSize=200).
    QByteArray modelsTarget;
    QByteArray keyHeader;
    // Written before the key in keyHeader. It is empty where the header carries the bare key and
    // "Bearer " where it is an authorization header.
    QByteArray keyPrefix;
    QByteArray success; // answers {"word":"ok"} as `model`, with 12 input and 5 output tokens
    const char* model;
    // Lets one table build different provider types; DeepSeek and Kimi both use
    // ChatCompletionsProvider and differ only by their connection.
    AgentProviderPtr (*make)(AIConnection connection, QString key, APITransport transport);
};

template <class Provider>
AgentProviderPtr make(AIConnection connection, QString key, APITransport transport)
{
    // The provider is shared as const, and the connection, key and transport are moved into it.
    return std::make_shared<const Provider>(std::move(connection), std::move(key), std::move(transport));
}

// Every success body reports 12 input and 5 output tokens. Anthropic's cache counts are 0, so they
// do not change the expected 12.
const Vendor vendors[] = {
    {"Anthropic", AIProvider::anthropic, "api.anthropic.com", "/v1/messages", "/v1/models?limit=100", "x-api-key", "",
     R"({"id":"msg_01XFDUDYJgAACzvnptvVoYEL","type":"message","role":"assistant","model":"claude-sonnet-4-5-20250929",)"
     R"("content":[{"type":"text","text":"{\"word\":\"ok\"}"}],"stop_reason":"end_turn","stop_sequence":null,)"
     R"("usage":{"input_tokens":12,"cache_creation_input_tokens":0,"cache_read_input_tokens":0,"output_tokens":5}})",
     "claude-sonnet-4-5-20250929", make<AnthropicAPIProvider>},
    {"OpenAI", AIProvider::openAI, "api.openai.com", "/v1/responses", "/v1/models", "authorization", "Bearer ",
     R"({"id":"resp_68af","object":"response","created_at":1756300000,"status":"completed","model":"gpt-5-2025-08-07",)"
     R"("output":[{"id":"rs_1","type":"reasoning","summary":[]},{"id":"msg_1","type":"message","status":"completed",)"
     R"("role":"assistant","content":[{"type":"output_text","annotations":[],"text":"{\"word\":\"ok\"}"}]}],)"
     R"("usage":{"input_tokens":12,"input_tokens_details":{"cached_tokens":0},"output_tokens":5,"total_tokens":17}})",
     "gpt-5-2025-08-07", make<OpenAIAPIProvider>},
    {"Gemini", AIProvider::gemini, "generativelanguage.googleapis.com", "/v1beta/models/test-model:generateContent",
     "/v1beta/models?pageSize=200", "x-goog-api-key", "",
     R"({"candidates":[{"content":{"parts":[{"text":"{\"word\":\"ok\"}"}],"role":"model"},"finishReason":"STOP","index":0}],)"
     R"("usageMetadata":{"promptTokenCount":12,"candidatesTokenCount":5,"totalTokenCount":17},)"
     R"("modelVersion":"gemini-2.5-pro","responseId":"abc"})",
     "gemini-2.5-pro", make<GeminiAPIProvider>},
    {"DeepSeek", AIProvider::deepSeek, "api.deepseek.com", "/chat/completions", "/models", "authorization", "Bearer ",
     R"({"id":"930c60df","object":"chat.completion","created":1705651092,"model":"deepseek-chat","choices":[{"index":0,)"
     R"("message":{"role":"assistant","content":"{\"word\":\"ok\"}"},"logprobs":null,"finish_reason":"stop"}],)"
     R"("usage":{"prompt_tokens":12,"completion_tokens":5,"total_tokens":17},"system_fingerprint":"fp_1"})",
     "deepseek-chat", make<ChatCompletionsProvider>},
    {"Kimi", AIProvider::kimi, "api.moonshot.ai", "/v1/chat/completions", "/v1/models", "authorization", "Bearer ",
     R"({"id":"cmpl-04ea","object":"chat.completion","created":1698999496,"model":"kimi-k2-0905-preview","choices":[{)"
     R"("index":0,"message":{"role":"assistant","content":"{\"word\":\"ok\"}"},"finish_reason":"stop"}],)"
     R"("usage":{"prompt_tokens":12,"completion_tokens":5,"total_tokens":17}})",
     "kimi-k2-0905-preview", make<ChatCompletionsProvider>},
};

// Parameterized over vendors, so each TEST_P below runs once per row.
class HTTPSProvider : public testing::TestWithParam<Vendor> {
protected:
    const Vendor& vendor() const { return GetParam(); }
    QString name() const { return QString::fromLatin1(vendor().name); }
    // Passing {} as key gives an empty key, which the availability and model-list tests rely on.
    AgentProviderPtr provider(const APITransport& transport, const QString& key = QString::fromLatin1(testKey)) const
    {
        return vendor().make(TestSupport::apiConnection(vendor().provider), key, transport);
    }
    // Runs a job without web access or images and with a default cancel token.
    AgentResult<AgentResponse> runJob(const APITransport& transport, const QString& key = QString::fromLatin1(testKey)) const
    {
        return provider(transport, key)->run(TestSupport::jobRequest(false), {});
    }

    FakeAPIHost host;
};

} // namespace

// built() records what the provider asked the transport to send, with the vendor's real HTTPS
// host. received() is what actually reached the loopback server.
TEST_P(HTTPSProvider, AJobGoesToTheVendorAndItsAnswerComesBack)
{
    host.server.enqueue(HttpAnswer::json(vendor().success));
    EXPECT_EQ(runJob(host.transport()), TestSupport::answer(R"({"word":"ok"})", QString::fromLatin1(vendor().model), 12, 5));

    // Exactly one built request, so a good answer is not followed by any retry.
    ASSERT_EQ(host.built().size(), 1);
    const APIRequest built = host.built().first();
    EXPECT_EQ(built.url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(built.url.host(), QString::fromLatin1(vendor().host));
    EXPECT_EQ(built.timeout, 600s);

    const auto received = host.received();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, vendor().jobPath);
    EXPECT_EQ(received.header("content-type"), "application/json");
    EXPECT_EQ(received.header(vendor().keyHeader), vendor().keyPrefix + testKey);
}

TEST_P(HTTPSProvider, FailedStatusesBecomeTheSharedErrors)
{
    // Wraps text in an error.message body. The provider quotes that message after a colon in its
    // own sentence.
    const auto message = [](const char* text) { return QByteArray(R"({"type":"error","error":{"type":"x","message":")") + text + "\"}}"; };
    const QString busy = name() + QStringLiteral(
        " is too busy to answer right now. Try again in a few minutes, or choose another model for this connection.");
    struct Case {
        int status;
        QByteArray body;
        AgentError expected;
    };
    // A 400 is a key problem only when its message says the key is wrong; any other 400 is a plain
    // failure. When the body has no readable message (empty or HTML), the detail falls back to
    // "HTTP <status>". 503 and 529 both give the same busy sentence.
    const Case cases[] = {
        {400, message("Incorrect API key provided"), AgentError::signInRequired(name() + QStringLiteral(" rejected the API key: Incorrect API key provided"))},
        {400, message("messages: field required"), AgentError::failed(name() + QStringLiteral(" request failed: messages: field required"))},
        {401, "", AgentError::signInRequired(name() + QStringLiteral(" rejected the API key: HTTP 401"))},
        {402, message("Insufficient Balance"), AgentError::failed(name() + QStringLiteral(" says the account is out of credit: Insufficient Balance"))},
        {403, message("Permission denied"), AgentError::signInRequired(name() + QStringLiteral(" rejected the API key: Permission denied"))},
        {429, message("Rate limit exceeded"), AgentError::limitReached(name() + QStringLiteral(" rate limit reached: Rate limit exceeded"))},
        {500, "<html><body>Internal error</body></html>", AgentError::failed(name() + QStringLiteral(" request failed: HTTP 500"))},
        {503, message("Service unavailable"), AgentError::failed(busy)},
        {529, message("Overloaded"), AgentError::failed(busy)},
        // Only 200 is a success, even with a good answer in the body.
        {201, vendor().success, AgentError::failed(name() + QStringLiteral(" request failed: HTTP 201"))},
    };
    // Each status gets its own queued answer and is reported by number on failure.
    for (const Case& c : cases) {
        host.server.enqueue(HttpAnswer::json(c.body, c.status));
        EXPECT_EQ(runJob(host.transport()), c.expected) << c.status;
    }
}

TEST_P(HTTPSProvider, AnAnswerThatIsNoJSONObjectIsRefused)
{
    // Empty, HTML, truncated and bare-number bodies all count as not JSON, while a valid JSON
    // array parses but cannot be read as an answer.
    const AgentError notJSON = AgentError::failed(name() + QStringLiteral(" returned an answer that is not JSON."));
    const AgentError unreadable = AgentError::invalidOutput(name() + QStringLiteral(" returned an unreadable response."));
    struct Case {
        QByteArray body;
        AgentError expected;
    };
    const Case cases[] = {
        {"", notJSON},
        {"<html>gateway page</html>", notJSON},
        {R"({"id":"cut off)", notJSON},
        {"42", notJSON},
        {R"([{"word":"ok"}])", unreadable},
    };
    for (const Case& c : cases) {
        host.server.enqueue(HttpAnswer::json(c.body));
        EXPECT_EQ(runJob(host.transport()), c.expected) << c.body.toStdString();
    }
}

TEST_P(HTTPSProvider, AnAnswerThatDoesNotComeInTimeFails)
{
    host.server.enqueue(HttpAnswer::json(vendor().success).after(5s));
    EXPECT_EQ(runJob(host.transport(150ms)), AgentError::failed(QStringLiteral("127.0.0.1 did not answer in time.")));
}

TEST_P(HTTPSProvider, ARedirectToAnotherHostIsNotFollowed)
{
    FakeAPIHost elsewhere;
    elsewhere.server.enqueue(HttpAnswer::json(vendor().success));
    // The redirect points to a second live server on another port, so the test can prove nothing
    // ever connected to it.
    const QByteArray location = "http://localhost:" + QByteArray::number(elsewhere.server.port()) + vendor().jobPath;
    host.server.enqueue(HttpAnswer::redirect(location, 307));
    EXPECT_EQ(runJob(host.transport()), AgentError::failed(QStringLiteral(
                                            "127.0.0.1 sent the request on to another address, which Quillstar does not follow.")));
    EXPECT_EQ(elsewhere.server.connectionCount(), 0);
}

TEST_P(HTTPSProvider, AKeyWithALineBreakIsNeverSent)
{
    // Appending a line break makes the key one that APIKeyText::problem refuses; the job must
    // return exactly that refusal.
    const QString pasted = QString::fromLatin1(testKey) + QStringLiteral("\nsecond line");
    const std::optional<AgentError> refusal = APIKeyText::problem(pasted);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(runJob(host.transport(), pasted), *refusal);
    // The model list cannot report an error, so a refused key shows up there as an empty list.
    EXPECT_TRUE(provider(host.transport(), pasted)->availableModels({}).isEmpty());
    EXPECT_EQ(host.server.connectionCount(), 0);
}

TEST_P(HTTPSProvider, AKeyTheServiceQuotesBackIsNotShown)
{
    // The service quotes the key inside its 401 message, and the expected error shows "[API key]"
    // in its place.
    host.server.enqueue(HttpAnswer::json(
        QByteArray(R"({"error":{"message":"Incorrect API key provided: )") + testKey + ". Find your key in the console.\"}}", 401));
    EXPECT_EQ(runJob(host.transport()),
              AgentError::signInRequired(name() + QStringLiteral(" rejected the API key: Incorrect API key provided: [API key]. "
                                                                 "Find your key in the console.")));
}

TEST_P(HTTPSProvider, CancellingAJobEndsItWhileItWaits)
{
    // silence() keeps the request open with no answer, so the job is still waiting when it is
    // cancelled.
    host.server.enqueue(HttpAnswer::silence());
    const AgentProviderPtr waiting = provider(host.transport());
    QObject receiver;
    std::optional<AgentResult<AgentResponse>> delivered;
    // The lambda captures the provider pointer by value, so the provider lives as long as the
    // task. The result comes back through the second callback with receiver as context.
    QSCore::BackgroundTask task = QSCore::startBackgroundTask(
        &receiver, [waiting](const QSCore::CancelToken& cancel) { return waiting->run(TestSupport::jobRequest(false), cancel); },
        [&](AgentResult<AgentResponse> result) { delivered = std::move(result); });
    // Cancelling only after the server has seen the request makes sure the cancel lands during the
    // wait, not before sending. The events are pumped so the task can progress and deliver.
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return host.server.requestCount() == 1; }));
    task.cancel();
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return delivered.has_value(); }));
    EXPECT_TRUE(delivered->isCancelled()) << testing::PrintToString(*delivered);
}

TEST_P(HTTPSProvider, AvailabilityComesFromTheKeyAlone)
{
    // Availability only checks whether a key is present, and connectionCount stays 0.
    EXPECT_EQ(provider(host.transport())->availability({}), ProviderAvailability::ready(QStringLiteral("API key saved")));
    EXPECT_EQ(provider(host.transport(), {})->availability({}), ProviderAvailability::unavailable(QStringLiteral("Add an API key")));
    EXPECT_EQ(host.server.connectionCount(), 0);
}

TEST_P(HTTPSProvider, TheModelListAsksWithTheKeyAndIsEmptyOnAnyFailure)
{
    EXPECT_TRUE(provider(host.transport(), {})->availableModels({}).isEmpty());
    EXPECT_EQ(host.server.connectionCount(), 0);

    // The 500 body lists models in both services' formats, so a result could only come from
    // wrongly accepting a failed status. A hang-up and silence cover transport failures.
    const HttpAnswer failures[] = {
        HttpAnswer::json(R"({"error":{"message":"Invalid API key"}})", 401),
        HttpAnswer::json(R"({"data":[{"id":"m"}],"models":[{"name":"models/gemini-m"}]})", 500),
        HttpAnswer::json("not json"),
        HttpAnswer::json(R"([{"id":"m"}])"),
        HttpAnswer::hangUp(),
        HttpAnswer::silence(),
    };
    for (const HttpAnswer& failure : failures) {
        // The handler returns the same failure for every request, so any second request still
        // fails.
        host.server.setHandler([failure](const TestSupport::HttpRequest&) { return failure; });
        const bool silent = failure.ending == HttpAnswer::Ending::silence;
        // Only silence waits for a timeout, so it gets 150ms to keep the test short.
        EXPECT_TRUE(provider(host.transport(silent ? 150ms : 0ms))->availableModels({}).isEmpty()) << host.server.requestCount();
    }
    // The last request shows the key and target were sent. The first built one shows that listing
    // uses a 60s timeout, unlike the 600s for a job.
    const auto received = host.received();
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.target, vendor().modelsTarget);
    EXPECT_EQ(received.header(vendor().keyHeader), vendor().keyPrefix + testKey);
    EXPECT_EQ(host.built().first().timeout, 60s);
    EXPECT_EQ(host.built().first().url.host(), QString::fromLatin1(vendor().host));
}

// Each instance is named after the vendor, such as Vendors/HTTPSProvider.AJobGoes…/OpenAI.
INSTANTIATE_TEST_SUITE_P(Vendors, HTTPSProvider, testing::ValuesIn(vendors),
                         [](const testing::TestParamInfo<Vendor>& info) { return std::string(info.param.name); });
