/*
 * Tests of networkUpdateFetch against an in-process loopback HTTP server. Single fetches check
 * redirects, size limits, status codes and the refusal of plain http under the default second
 * argument. One end-to-end test drives Updates through a feed check, a download and a signature
 * check, with every fetch rerouted to the local server. LoopbackHttpServer answers from a table
 * keyed by path, and fetchNow turns the callback-style fetch into a blocking call by spinning the
 * event loop.
 */
#include "updates/update_fetch.h"
#include "updates/updates.h"
#include "tests/app/shell/info_list_scope.h"
#include "tests/support/loopback_http_server.h"
#include "update_test_support.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Quillstar;

namespace {

// Answers each path from a table; 404 for any other.
class LoopbackHttpServer {
public:
    // One canned reply. The status defaults to 200.
    struct Answer {
        int status = 200;
        QByteArray body;
        TestSupport::HttpHeaders headers;
    };

    LoopbackHttpServer()
    {
        // The handler runs on the server's thread and only reads answers, which is why the table
        // must be complete before the first request. Unknown paths get a 404 text reply.
        m_server.setHandler([this](const TestSupport::HttpRequest& request) {
            const auto it = answers.constFind(request.path());
            if (it == answers.constEnd())
                return TestSupport::HttpAnswer::text("not found", 404);
            TestSupport::HttpAnswer answer{it->status, it->headers, it->body};
            return answer;
        });
    }

    quint16 port() const { return m_server.port(); }
    // The base address has no trailing slash, so callers append a path that starts with a slash.
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(port()); }
    // The paths in the order the server received them, used to prove which requests reached it.
    QList<QByteArray> requestedPaths() const
    {
        QList<QByteArray> paths;
        for (const TestSupport::HttpRequest& request : m_server.requests())
            paths.append(request.path());
        return paths;
    }

    // Filled before the first request; read on the server's thread.
    QHash<QByteArray, Answer> answers;

private:
    TestSupport::LoopbackHttpServer m_server;
};

// Runs one fetch to its end.
FetchReply fetchNow(const UpdateFetch& fetch, const QUrl& url, qint64 maxBytes = 1 << 20)
{
    // The callback may run later from the event loop, so the reply is kept in an optional while
    // qWaitFor spins events for up to 20 seconds. On timeout the test fails, and a reply with no
    // body and the failure "no answer" is returned.
    std::optional<FetchReply> reply;
    fetch(url, maxBytes, [&](FetchReply r) { reply = std::move(r); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply.has_value(); }, 20'000));
    return reply.value_or(FetchReply{std::nullopt, QStringLiteral("no answer")});
}

} // namespace

// The fetch is built with false, so plain http is allowed here. A relative redirect on the same
// host is followed, but one to localhost (same port, other host name) is refused. The 4096-byte
// body exceeds the 1024-byte limit, and the 500 and 404 statuses appear in their messages.
TEST(UpdateFetch, ReadsAnswersOverHttpWithinItsRules)
{
    LoopbackHttpServer server;
    const QByteArray other = "http://localhost:" + QByteArray::number(server.port());
    server.answers["/feed"] = {200, "feed body", {}};
    server.answers["/moved"] = {302, {}, {{"Location", "/feed"}}};
    server.answers["/elsewhere"] = {302, {}, {{"Location", other + "/feed"}}};
    server.answers["/large"] = {200, QByteArray(4096, 'x'), {}};
    server.answers["/broken"] = {500, "oops", {}};

    QNetworkAccessManager manager;
    const UpdateFetch fetch = networkUpdateFetch(&manager, false);
    struct Case {
        const char* path;
        std::optional<QByteArray> body;
        QString failure;
    };
    const Case cases[] = {
        {"/feed", QByteArray("feed body"), {}},
        {"/moved", QByteArray("feed body"), {}},
        {"/elsewhere", std::nullopt, QStringLiteral("The server sent Quillstar to another address.")},
        {"/large", std::nullopt, QStringLiteral("The server sent more data than expected.")},
        {"/broken", std::nullopt, QStringLiteral("The server answered with status 500.")},
        {"/missing", std::nullopt, QStringLiteral("The server answered with status 404.")},
    };
    for (const Case& c : cases) {
        const FetchReply reply = fetchNow(fetch, QUrl(QString::fromLatin1(server.base() + c.path)), 1024);
        EXPECT_EQ(reply.body, c.body) << c.path;
        EXPECT_EQ(reply.failure, c.failure) << c.path;
    }
}

// Under the default argument the fetch refuses http before connecting, so the server records no
// request.
TEST(UpdateFetch, RefusesPlainHttpInProduction)
{
    LoopbackHttpServer server;
    server.answers["/feed"] = {200, "feed body", {}};
    QNetworkAccessManager manager;
    const FetchReply reply = fetchNow(networkUpdateFetch(&manager), QUrl(QString::fromLatin1(server.base() + "/feed")));
    EXPECT_FALSE(reply.body);
    EXPECT_EQ(reply.failure, QStringLiteral("The address is not a secure (https) address."));
    EXPECT_TRUE(server.requestedPaths().isEmpty());
}

// The whole road over a real socket: the feed, the choice, the download,
// the signature check and the saved file.
TEST(UpdateFetch, ChecksDownloadsAndVerifiesOverTheNetwork)
{
    const ShellTests::SigningKey signer;
    const QByteArray package(200'000, 'p');
    LoopbackHttpServer server;
    const QString packageURL = QStringLiteral("https://downloads.example/quillstar_2.1_amd64.deb");
    // The feed offers 2.1 with the package's true length and signature. Its https address matters
    // only for its path, because of the rerouting below.
    server.answers["/appcast.xml"] = {200,
        ShellTests::appcast({{QStringLiteral("2.1"), QStringLiteral("2.1"), packageURL, QString::fromLatin1(signer.sign(package).toBase64()),
            QString::number(package.size()), {}}}),
        {}};
    server.answers["/quillstar_2.1_amd64.deb"] = {200, package, {}};

    // The main InfoList claims version 2.0 and carries the signer's public key, so the check
    // compares against 2.0 and the download is verified with this key.
    const ShellTests::InfoListScope scope;
    InfoList list = InfoList::built();
    list.version = QStringLiteral("2.0");
    list.updateFeedURL = QStringLiteral("https://updates.example/appcast.xml");
    list.updatePublicKey = signer.publicKeyBase64();
    InfoList::setMain(list);

    // The build's addresses are https; the test serves them on the loopback
    // interface by rewriting each address to the local server.
    QNetworkAccessManager manager;
    const UpdateFetch network = networkUpdateFetch(&manager, false);
    const QByteArray base = server.base();
    QTemporaryDir downloads;
    QStringList shown;
    Updates::Environment environment;
    environment.fetch = [&](const QUrl& url, qint64 maxBytes, std::function<void(FetchReply)> done) {
        network(QUrl(QString::fromLatin1(base) + url.path()), maxBytes, std::move(done));
    };
    environment.userInterface = [&](UpdateController&) { return std::make_unique<ShellTests::RecordingInterface>(shown); };
    environment.downloadFolder = downloads.path();
    // With no scheduled check, only checkNow starts one.
    environment.firstScheduledCheck = std::nullopt;
    Updates updates(std::move(environment));
    updates.start();
    updates.checkNow();
    // The check records two entries, the second naming the offer over the current version. The
    // download adds two more, the last naming the saved path.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 20'000));
    EXPECT_EQ(shown[1], QStringLiteral("update 2.1 over 2.0"));

    // The item is built by hand to match the feed entry, rather than read back from the interface.
    UpdateItem offered;
    offered.version = offered.displayVersion = QStringLiteral("2.1");
    offered.downloadURL = QUrl(packageURL);
    offered.length = package.size();
    offered.signature = signer.sign(package);
    updates.controller()->download(offered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 4; }, 20'000));
    const QString saved = QDir(downloads.path()).filePath(QStringLiteral("quillstar_2.1_amd64.deb"));
    EXPECT_EQ(shown[3], QStringLiteral("downloaded ") + saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), package);
    // Exactly one feed request and one package request reached the server, in that order.
    EXPECT_EQ(server.requestedPaths(), QList<QByteArray>({"/appcast.xml", "/quillstar_2.1_amd64.deb"}));
}
