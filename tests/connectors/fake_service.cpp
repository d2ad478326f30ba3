/*
 * Builds the test fetch that FakeService hands to connectors. It logs each request as built, turns
 * it to the loopback server over http and sends it through the application's own transport. built
 * and notAsBuilt compare that log with what the server received. Also here: a probe for path
 * segments Qt alters, a fetch that fails the test if called, and openssl-made keys for signing
 * tests, generated once per process.
 */
#include "tests/connectors/fake_service.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace TestSupport {

using namespace QSConnectors;

ConnectorFetch FakeService::fetch(std::chrono::milliseconds timeout) const
{
    // The lambda captures the shared log by value, so copies of the fetch write to one list. It
    // logs before rewriting the address, so built() still shows the original https address.
    return [log = m_log, port = server.port(), timeout](const ConnectorRequest& request) {
        {
            QMutexLocker lock(&log->mutex);
            log->requests.append(request);
        }
        // Only scheme, host and port change. Path, query, headers and body go out as the connector
        // built them.
        ConnectorRequest local = request;
        local.url.setScheme(QStringLiteral("http"));
        local.url.setHost(QStringLiteral("127.0.0.1"));
        local.url.setPort(port);
        // sendWithFetchTimeout puts its 30 seconds on the request first. The inner transport then
        // replaces that with `timeout` only when it is positive, so the default of zero keeps 30
        // seconds.
        return sendWithFetchTimeout(
            [timeout](const QSAgents::APIRequest& sent, const QSCore::CancelToken& cancel) {
                QSAgents::APIRequest shortened = sent;
                if (timeout.count() > 0)
                    shortened.timeout = timeout;
                return QSAgents::defaultAPITransport(shortened, cancel);
            },
            local);
    };
}

QList<ConnectorRequest> FakeService::built() const
{
    // Returns a copy taken under the lock, so callers can read it while the fetch is still
    // logging.
    QMutexLocker lock(&m_log->mutex);
    return m_log->requests;
}

QStringList FakeService::notAsBuilt() const
{
    const QList<ConnectorRequest> sent = built();
    const QList<HttpRequest> received = server.requests();
    QStringList problems;
    if (sent.size() != received.size())
        problems << QStringLiteral("%1 requests built, %2 received").arg(sent.size()).arg(received.size());
    // Requests are paired by index, so they must arrive in the order they were built. Extra
    // requests on either side appear only in the count line.
    for (qsizetype i = 0; i < std::min(sent.size(), received.size()); ++i) {
        // Dropping scheme, authority and fragment leaves the fully encoded path and query, which
        // is the form the request line carries.
        const QByteArray target = sent[i].url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment
                                                         | QUrl::FullyEncoded);
        const QString arrived = QString::fromLatin1(received[i].target);
        if (received[i].target != target)
            problems << QString::fromLatin1(target) + QStringLiteral(" arrived as ") + arrived;
        // A "//" in the arrived path marks an empty segment, such as an empty id between two
        // slashes.
        if (received[i].path().contains("//"))
            problems << arrived + QStringLiteral(" has an empty segment");
    }
    return problems;
}

QByteArray targetOnArrival(const QUrl& address)
{
    FakeService service;
    service.server.enqueue(HttpAnswer::json("{}"));
    ConnectorRequest request;
    request.method = "GET";
    request.url = address;
    service.fetch()(request);
    EXPECT_EQ(service.server.requestCount(), 1) << address.toString().toStdString();
    // value(0) yields an empty request when nothing arrived, so the caller still gets a target
    // after the expectation fails.
    return service.server.requests().value(0).target;
}

QStringList idsNoPathHolds()
{
    // These three can never be one path segment, so they are listed without sending anything.
    QStringList ids{"", ".", ".."};
    for (const QString id : {".h", ".a", "._", ".é"}) {
        const QByteArray target = "/v1/x/" + QUrl::toPercentEncoding(id) + "/y";
        // StrictMode keeps the percent-encoded target as written, so any difference on arrival
        // comes from the transport.
        if (targetOnArrival(QUrl::fromEncoded("https://service.example" + target, QUrl::StrictMode)) != target)
            ids << id;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    EXPECT_EQ(ids.size(), 7) << "Qt 6.4 drops a dot and one more character between two segments";
#endif
    return ids;
}

ConnectorFetch refusingFetch()
{
    return [](const ConnectorRequest& request) -> ConnectorReply {
        ADD_FAILURE() << "unexpected request to " << request.url.toString().toStdString();
        // Throwing TransportError also stops the connector, as a failed send would.
        throw TransportError(QStringLiteral("not expected"));
    };
}

namespace {

QByteArray runOpenSSL(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    process.write(input);
    // Closing stdin keeps a command that reads input from waiting forever.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QString readText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

} // namespace

const TestKeys& testKeys()
{
    // The folder and the keys are function statics. The keys are made once and thread-safely, and
    // the folder is removed only at process exit.
    static QTemporaryDir dir;
    static const TestKeys keys = [] {
        const QString f = dir.path();
        const auto path = [&f](const char* name) { return QDir(f).filePath(QString::fromLatin1(name)); };
        runOpenSSL({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", path("rsa.pem")});
        runOpenSSL({"pkey", "-in", path("rsa.pem"), "-pubout", "-out", path("rsa.pub")});
        // The -traditional output is the same RSA key in PKCS#1 form.
        runOpenSSL({"rsa", "-in", path("rsa.pem"), "-traditional", "-out", path("rsa1.pem")});
        runOpenSSL({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", path("ec.pem")});
        runOpenSSL({"pkey", "-in", path("ec.pem"), "-pubout", "-out", path("ec.pub")});
        runOpenSSL({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-384", "-out", path("ec384.pem")});
        // The encrypted key is the P-256 key re-wrapped with a passphrase.
        runOpenSSL({"pkcs8", "-topk8", "-in", path("ec.pem"), "-passout", "pass:secret", "-out", path("ecenc.pem")});
        // Private keys are kept as PEM text and public keys as file paths, since openssl dgst
        // -verify reads them from disk.
        return TestKeys{f,
                        readText(path("rsa.pem")),
                        readText(path("rsa1.pem")),
                        path("rsa.pub"),
                        readText(path("ec.pem")),
                        path("ec.pub"),
                        readText(path("ec384.pem")),
                        readText(path("ecenc.pem"))};
    }();
    return keys;
}

QString serviceAccountJSON(const QString& extraMembers)
{
    QJsonObject object{{QStringLiteral("type"), QStringLiteral("service_account")},
                       {QStringLiteral("client_email"), QStringLiteral("reader@example-project.iam.gserviceaccount.com")},
                       {QStringLiteral("private_key"), testKeys().rsaPKCS8PEM}};
    // `extraMembers` is member text without braces. Its members replace same-named ones, and text
    // that does not parse adds nothing.
    const QJsonObject extra = QJsonDocument::fromJson(("{" + extraMembers + "}").toUtf8()).object();
    for (auto it = extra.begin(); it != extra.end(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson());
}

bool opensslVerifies(const QString& publicKeyPath, const QByteArray& data, const QByteArray& derSignature)
{
    const QString dir = testKeys().folder;
    const QString dataPath = QDir(dir).filePath(QStringLiteral("data.bin"));
    const QString signaturePath = QDir(dir).filePath(QStringLiteral("signature.bin"));
    // Both files go under fixed names in the key folder, overwriting earlier ones. A failed write
    // reports false before openssl runs.
    for (const auto& [path, bytes] : {std::pair{dataPath, data}, std::pair{signaturePath, derSignature}}) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return false;
    }
    QProcess process;
    process.start(QStringLiteral("openssl"), {"dgst", "-sha256", "-verify", publicKeyPath, "-signature", signaturePath, dataPath});
    process.waitForFinished(60'000);
    // The answer is openssl's exit status alone: a normal exit with code 0.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray base64urlDecoded(const QString& text)
{
    return QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64UrlEncoding);
}

QJsonObject jsonOf(const QByteArray& bytes)
{
    // Input that is not valid JSON or not an object gives an empty object.
    return QJsonDocument::fromJson(bytes).object();
}

} // namespace TestSupport
