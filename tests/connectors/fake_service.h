#pragma once

#include "connectors/connector_fetch.h"
#include "tests/support/loopback_http_server.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace TestSupport {

// A loopback server standing in for every host a connector talks to. The
// connector builds its requests for the real https addresses; the fetch
// turns each one to this server and sends it through the application's own
// transport, so everything but the address is what goes out for real.
class FakeService {
public:
    LoopbackHttpServer server;

    // `timeout`, when not zero, replaces the fetch's own 30 seconds.
    QSConnectors::ConnectorFetch fetch(std::chrono::milliseconds timeout = std::chrono::milliseconds(0)) const;
    // The requests as the connector built them, before they were turned here.
    QList<QSConnectors::ConnectorRequest> built() const;
    QSConnectors::ConnectorRequest built(qsizetype index) const { return built().value(index); }
    // What went wrong between building and receiving, one line each: a
    // request the server received with another target (path and query) than
    // the connector built, or with an empty path segment. Empty when none.
    QStringList notAsBuilt() const;

private:
    struct Log {
        QMutex mutex;
        QList<QSConnectors::ConnectorRequest> requests;
    };
    std::shared_ptr<Log> m_log = std::make_shared<Log>();
};

// The target (path and query) that a GET of `address` reaches a loopback
// server with, sent through the application's own transport: what Qt's
// request line makes of the address.
QByteArray targetOnArrival(const QUrl& address);

// Ids that cannot stand as one path segment: "", "." and "..", and those of
// ".h", ".a", "._" and ".é" that Qt's request line does not carry as written
// between two segments, found by sending "/v1/x/<id>/y" through the
// application's own transport. Qt 6.4 drops all four with their slash.
QStringList idsNoPathHolds();

// A fetch that must never be called.
QSConnectors::ConnectorFetch refusingFetch();

// Keys made by the openssl tool once per test run, in a private folder.
struct TestKeys {
    QString folder;
    QString rsaPKCS8PEM;   // "BEGIN PRIVATE KEY"
    QString rsaPKCS1PEM;   // "BEGIN RSA PRIVATE KEY"
    QString rsaPublicPath; // for openssl dgst -verify
    QString ecPEM;         // P-256, PKCS#8
    QString ecPublicPath;
    QString ecP384PEM;
    QString ecEncryptedPEM;
};
const TestKeys& testKeys();

// A service-account key file of the test RSA key.
QString serviceAccountJSON(const QString& extraMembers = {});

// Whether `signature` over `data` verifies with `publicKeyPath` by the openssl tool.
bool opensslVerifies(const QString& publicKeyPath, const QByteArray& data, const QByteArray& derSignature);

QByteArray base64urlDecoded(const QString& text);
QJsonObject jsonOf(const QByteArray& bytes);

} // namespace TestSupport

#include "connectors/connector_error.h"

#include <optional>
#include <ostream>

namespace TestSupport {

// The ConnectorError a call throws, or none when it succeeds.
template <class F>
std::optional<QSConnectors::ConnectorError> connectorErrorOf(F&& call)
{
    try {
        call();
    } catch (const QSConnectors::ConnectorError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace TestSupport

namespace QSConnectors {
inline void PrintTo(const ConnectorError& error, std::ostream* out)
{
    *out << "ConnectorError(" << int(error.kind()) << ", \"" << error.description().toStdString() << "\")";
}
} // namespace QSConnectors
