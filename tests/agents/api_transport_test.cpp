#include "core/background_task.h"
#include "agents/api_transport.h"
#include "tests/support/event_wait.h"
#include "tests/support/https_fixture.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

using namespace QSAgents;
using namespace std::chrono_literals;
using TestSupport::HttpAnswer;
using TestSupport::LoopbackHttpServer;
using TestSupport::processEventsUntil;

namespace {

APIRequest request(const LoopbackHttpServer& server, QByteArray method = "POST", QByteArray body = R"({"a":1})",
                   std::chrono::milliseconds timeout = 60s)
{
    return APIRequest{
        std::move(method),
        server.url(QStringLiteral("/v1/messages")),
        {{"content-type", "application/json"}, {"x-api-key", TestSupport::testKey}},
        std::move(body),
        timeout,
    };
}

QByteArray address(const char* scheme, const char* host, quint16 port, const char* path)
{
    return QByteArray(scheme) + "://" + host + ':' + QByteArray::number(port) + path;
}

// A self-signed certificate for 127.0.0.1: no system trusts it.
constexpr auto untrustedCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBnDCCAUGgAwIBAgIUS6FbM3W2XiOxfSBV4bt9RoVRJKQwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNjA4Mjg1MVoYDzIxMjYxMTIy
MDgyODUxWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAT/b52Dza4cSomO1FJcZTRASdImU+bhFPosBHBjsOajZEOn/FtEkII4
7WZmN6kGg1wsLY2UxByHjI2atT/v/Aceo28wbTAdBgNVHQ4EFgQUOAYKPWurKInP
e7xJDszidV07yXUwHwYDVR0jBBgwFoAUOAYKPWurKInPe7xJDszidV07yXUwDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI
zj0EAwIDSQAwRgIhAJhQ5ZHArG8Xv1T/SwyhsKAO3FvMLDR9iR/zLfnoz5AQAiEA
jM1kE7SfzSHzwIjzbBoPpQkupIV4KxYZcEVXRJ+7/rg=
-----END CERTIFICATE-----
)";
constexpr auto untrustedKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgbRuBAI5f8Kt+Atun
Qrws3A4ThiwowAdX5S5zuS/7nr6hRANCAAT/b52Dza4cSomO1FJcZTRASdImU+bh
FPosBHBjsOajZEOn/FtEkII47WZmN6kGg1wsLY2UxByHjI2atT/v/Ace
-----END PRIVATE KEY-----
)";

} // namespace

TEST(APITransport, SendsTheRequestAsBuiltAndReturnsStatusAndBody)
{
    LoopbackHttpServer server;
    server.enqueue(HttpAnswer::json(R"({"id":"msg_1"})"));
    const auto result = defaultAPITransport(request(server), {});
    ASSERT_TRUE(result.hasValue()) << testing::PrintToString(result);
    EXPECT_EQ(result.value(), (APIHTTPResponse{200, R"({"id":"msg_1"})"}));

    ASSERT_EQ(server.requestCount(), 1);
    const auto received = server.requests().first();
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/v1/messages");
    EXPECT_EQ(received.header("content-type"), "application/json");
    EXPECT_EQ(received.header("x-api-key"), TestSupport::testKey);
    EXPECT_EQ(received.body, R"({"a":1})");
    int contentTypes = 0;
    for (const auto& header : received.headers)
        contentTypes += header.first.compare("content-type", Qt::CaseInsensitive) == 0 ? 1 : 0;
    EXPECT_EQ(contentTypes, 1);
}

TEST(APITransport, AGetCarriesItsQueryAndNoBody)
{
    LoopbackHttpServer server;
    server.enqueue(HttpAnswer::json(R"({"data":[]})"));
    APIRequest get = request(server, "GET", {});
    get.url = server.url(QStringLiteral("/v1/models"));
    get.url.setQuery(QStringLiteral("limit=100"));
    const auto result = defaultAPITransport(get, {});
    ASSERT_TRUE(result.hasValue()) << testing::PrintToString(result);
    const auto received = server.requests().value(0);
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.target, "/v1/models?limit=100");
    EXPECT_TRUE(received.body.isEmpty());
}

TEST(APITransport, EveryStatusComesBackWithItsBody)
{
    for (const int status : {201, 204, 400, 401, 402, 403, 404, 429, 500, 502, 503, 529}) {
        LoopbackHttpServer server;
        const QByteArray body = status == 204 ? QByteArray() : R"({"error":{"message":"status )" + QByteArray::number(status) + "\"}}";
        HttpAnswer answer = HttpAnswer::json(body, status);
        // Qt treats a 401 with a challenge specially; the body must still arrive.
        if (status == 401)
            answer.withHeader("WWW-Authenticate", R"(Bearer realm="api")");
        server.enqueue(answer);
        const auto result = defaultAPITransport(request(server), {});
        ASSERT_TRUE(result.hasValue()) << status << ' ' << testing::PrintToString(result);
        EXPECT_EQ(result.value(), (APIHTTPResponse{status, body})) << status;
    }
}

TEST(APITransport, FollowsARedirectOnTheSameHostWithTheSameHeaders)
{
    struct Case {
        int status;
        bool relative;
        QByteArray method; // of the second request
        QByteArray body;
    };
    const Case cases[] = {
        {307, false, "POST", R"({"a":1})"},
        {308, true, "POST", R"({"a":1})"},
        {303, false, "GET", ""},
        {302, true, "GET", ""},
        {301, false, "GET", ""},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server;
        server.enqueue(HttpAnswer::redirect(c.relative ? QByteArray("moved?page=2")
                                                       : address("http", "127.0.0.1", server.port(), "/v1/moved?page=2"),
                                            c.status));
        server.enqueue(HttpAnswer::json(R"({"ok":true})"));
        const auto result = defaultAPITransport(request(server), {});
        EXPECT_EQ(result, (APIHTTPResponse{200, R"({"ok":true})"})) << c.status;
        ASSERT_EQ(server.requestCount(), 2) << c.status;
        const auto moved = server.requests().at(1);
        EXPECT_EQ(moved.target, "/v1/moved?page=2") << c.status;
        EXPECT_EQ(moved.method, c.method) << c.status;
        EXPECT_EQ(moved.body, c.body) << c.status;
        EXPECT_EQ(moved.header("x-api-key"), TestSupport::testKey) << c.status;
    }
}

TEST(APITransport, ARedirectLoopEnds)
{
    LoopbackHttpServer server;
    server.setHandler([](const TestSupport::HttpRequest&) { return HttpAnswer::redirect("/v1/messages", 307); });
    EXPECT_EQ(defaultAPITransport(request(server), {}),
              AgentError::failed(QStringLiteral("127.0.0.1 redirected the request too many times.")));
    EXPECT_EQ(server.requestCount(), 11);
}

TEST(APITransport, NeverFollowsARedirectElsewhere)
{
    LoopbackHttpServer elsewhere;
    const QByteArray otherPort = QByteArray::number(elsewhere.port());
    struct Case {
        const char* name;
        QByteArray (*location)(const QByteArray& ownPort, const QByteArray& otherPort);
    };
    const Case cases[] = {
        {"another host name", [](const QByteArray&, const QByteArray& other) { return "http://localhost:" + other + "/steal"; }},
        {"another port", [](const QByteArray&, const QByteArray& other) { return "http://127.0.0.1:" + other + "/steal"; }},
        {"another scheme", [](const QByteArray& own, const QByteArray&) { return "https://127.0.0.1:" + own + "/steal"; }},
        {"credentials of its own", [](const QByteArray& own, const QByteArray&) { return "http://user:pw@127.0.0.1:" + own + "/steal"; }},
    };
    for (const Case& c : cases) {
        for (const int status : {301, 302, 303, 307, 308}) {
            LoopbackHttpServer server;
            server.enqueue(HttpAnswer::redirect(c.location(QByteArray::number(server.port()), otherPort), status));
            const auto result = defaultAPITransport(request(server), {});
            EXPECT_EQ(result, AgentError::failed(QStringLiteral(
                                  "127.0.0.1 sent the request on to another address, which Quillstar does not follow.")))
                << c.name << ' ' << status;
            EXPECT_EQ(server.requestCount(), 1) << c.name << ' ' << status;
        }
    }
    EXPECT_EQ(elsewhere.connectionCount(), 0);
}

TEST(APITransport, ARedirectStatusWithoutAnAddressIsAnAnswer)
{
    LoopbackHttpServer server;
    server.enqueue(HttpAnswer::text("moved somewhere", 302));
    EXPECT_EQ(defaultAPITransport(request(server), {}), (APIHTTPResponse{302, "moved somewhere"}));
}

TEST(APITransport, AnAnswerThatDoesNotComeInTimeFails)
{
    const AgentError timedOut = AgentError::failed(QStringLiteral("127.0.0.1 did not answer in time."));
    struct Case {
        const char* name;
        HttpAnswer answer;
    };
    const Case cases[] = {
        {"silence", HttpAnswer::silence()},
        {"late head", HttpAnswer::json("{}").after(5s)},
        {"late body", HttpAnswer::json("{}").withBodyAfter(5s)},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server;
        server.enqueue(c.answer);
        EXPECT_EQ(defaultAPITransport(request(server, "POST", "{}", 200ms), {}), timedOut) << c.name;
    }
}

TEST(APITransport, ALostConnectionIsNoAnswer)
{
    {
        LoopbackHttpServer server;
        // Qt sends a request again once when the connection drops before any answer.
        server.setHandler([](const TestSupport::HttpRequest&) { return HttpAnswer::hangUp(); });
        const auto result = defaultAPITransport(request(server), {});
        ASSERT_TRUE(result.hasError());
        EXPECT_EQ(result.error().kind(), AgentError::Kind::failed);
        EXPECT_TRUE(result.error().description().startsWith(QLatin1String("Could not reach 127.0.0.1 ("))) << testing::PrintToString(result);
    }
    {
        LoopbackHttpServer server;
        HttpAnswer cutShort = HttpAnswer::json(R"({"content":)");
        cutShort.withHeader("Content-Length", "500");
        cutShort.closeAfter = true;
        server.enqueue(cutShort);
        EXPECT_EQ(defaultAPITransport(request(server), {}),
                  AgentError::failed(QStringLiteral("The connection to 127.0.0.1 ended before its answer was complete.")));
    }
    {
        quint16 closedPort = 0;
        {
            LoopbackHttpServer gone;
            closedPort = gone.port();
        }
        const APIRequest toNobody{"GET", QUrl(QString::fromLatin1(address("http", "127.0.0.1", closedPort, "/v1/models"))), {}, {}, 60s};
        const auto result = defaultAPITransport(toNobody, {});
        ASSERT_TRUE(result.hasError());
        EXPECT_TRUE(result.error().description().startsWith(QLatin1String("Could not reach 127.0.0.1 ("))) << testing::PrintToString(result);
    }
}

TEST(APITransport, AnOversizedAnswerIsDropped)
{
    LoopbackHttpServer server;
    server.enqueue(HttpAnswer::json(QByteArray(maxAPIAnswerBytes + 1, ' ')));
    EXPECT_EQ(defaultAPITransport(request(server), {}),
              AgentError::failed(QStringLiteral("The answer from 127.0.0.1 was too large to read.")));
}

TEST(APITransport, AHeaderThatCouldSplitTheRequestIsNeverSent)
{
    LoopbackHttpServer server;
    for (const QByteArray& value : {QByteArray("key\r\nx-evil: 1"), QByteArray("key\n"), QByteArray("k\0ey", 4)}) {
        APIRequest unsafe = request(server);
        unsafe.headers.append({"authorization", value});
        EXPECT_EQ(defaultAPITransport(unsafe, {}),
                  AgentError::failed(QStringLiteral(
                      "A request header held a line break or another control character, so the request was not sent.")));
    }
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST(APITransport, CertificatesAreAlwaysVerified)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(QByteArray(untrustedCertificate)));
    tls.setPrivateKey(QSslKey(QByteArray(untrustedKey), QSsl::Ec));
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    std::atomic<int> encrypted = 0;
    QByteArray received;
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto* tlsSocket = static_cast<QSslSocket*>(socket);
            QObject::connect(tlsSocket, &QSslSocket::encrypted, &server, [&] { ++encrypted; });
            QObject::connect(tlsSocket, &QSslSocket::readyRead, &server, [&, tlsSocket] { received += tlsSocket->readAll(); });
        }
    });

    // The local event loop of the transport serves this server, which lives on the same thread.
    APIRequest secure{"POST", QUrl(QString::fromLatin1(address("https", "127.0.0.1", server.serverPort(), "/v1/messages"))),
                      {{"x-api-key", TestSupport::testKey}}, "{}", 60s};
    const auto result = defaultAPITransport(secure, {});
    ASSERT_TRUE(result.hasError()) << testing::PrintToString(result);
    EXPECT_TRUE(result.error().description().startsWith(QLatin1String("The secure connection to 127.0.0.1 could not be made (")))
        << testing::PrintToString(result);
    EXPECT_FALSE(received.contains(TestSupport::testKey));
}

TEST(APITransport, ACancelledTokenSendsNothing)
{
    LoopbackHttpServer server;
    QSCore::CancelSource source;
    source.cancel();
    EXPECT_TRUE(defaultAPITransport(request(server), source.token()).isCancelled());
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST(APITransport, CancellingAbortsAnExchangeOnAWorkerThread)
{
    LoopbackHttpServer server;
    server.enqueue(HttpAnswer::silence());
    QObject receiver;
    std::optional<AgentResult<APIHTTPResponse>> delivered;
    std::atomic<bool> onWorker = false;
    // A time-out far beyond the test's bound: only the cancellation can end it.
    const APIRequest waiting = request(server, "POST", "{}", std::chrono::hours(1));
    QSCore::BackgroundTask task = QSCore::startBackgroundTask(
        &receiver,
        [&](const QSCore::CancelToken& cancel) {
            onWorker = !QSCore::Detail::isMainThread();
            return defaultAPITransport(waiting, cancel);
        },
        [&](AgentResult<APIHTTPResponse> result) { delivered = std::move(result); });
    ASSERT_TRUE(processEventsUntil([&] { return server.requestCount() == 1; }));
    task.cancel();
    ASSERT_TRUE(processEventsUntil([&] { return delivered.has_value(); }));
    EXPECT_TRUE(delivered->isCancelled()) << testing::PrintToString(*delivered);
    EXPECT_TRUE(onWorker);
}
