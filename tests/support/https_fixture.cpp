/*
 * Shared helpers for provider tests. `FakeAPIHost`'s transport first records each request exactly
 * as the provider built it. It then sends a copy to the loopback server over plain HTTP through
 * `defaultAPITransport`. `built()` reads that record back under the same mutex. The free functions
 * cover the rest: they parse JSON literals and request bodies, make API-key connections, sample
 * jobs with images, and responses whose usage is always exact.
 */
#include "tests/support/https_fixture.h"

#include "domain/usage_accuracy.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <gtest/gtest.h>


namespace TestSupport {

using namespace QSAgents;

APITransport FakeAPIHost::transport(std::chrono::milliseconds timeout) const
{
    // The lambda captures the shared log and the port by value, not `this`, so copies of the
    // transport hold no reference to the `FakeAPIHost` object.
    return [log = m_log, port = server.port(), timeout](const APIRequest& request, const QSCore::CancelToken& cancel) {
        {
            // `built()` takes this same lock, so it can read the log while a request is being sent
            // on another thread.
            QMutexLocker lock(&log->mutex);
            log->requests.append(request);
        }
        APIRequest local = request;
        local.url.setScheme(QStringLiteral("http"));
        local.url.setHost(QStringLiteral("127.0.0.1"));
        local.url.setPort(port);
        // A zero or negative timeout leaves the request's own time-out in place.
        if (timeout.count() > 0)
            local.timeout = timeout;
        return defaultAPITransport(local, cancel);
    };
}

QList<APIRequest> FakeAPIHost::built() const
{
    QMutexLocker lock(&m_log->mutex);
    return m_log->requests;
}

QJsonValue json(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    // A broken literal fails the test but does not stop it; the null document then yields an empty
    // object.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << "test literal: " << text;
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QJsonObject jsonBody(const HttpRequest& request)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &error);
    // A body that is not a JSON object also fails the test, and the caller gets an empty object.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << "request body: " << request.body.toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

QByteArray compactJSON(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QSCore::AIConnection apiConnection(QSCore::AIProvider provider, const QString& model)
{
    // The provider's API-key defaults are switched on and given the model, so callers need only
    // name the provider.
    QSCore::AIConnection connection = QSCore::AIConnection::defaults({provider, QSCore::ConnectionMode::apiKey});
    connection.isEnabled = true;
    connection.model = model;
    return connection;
}

AgentRequest jobRequest(bool webAccess, int images)
{
    AgentRequest request;
    request.type = QSCore::AgentJobType::findGrowthIdeas;
    request.system = QString::fromLatin1(testSystem);
    request.prompt = QString::fromLatin1(testPrompt);
    request.schemaName = QStringLiteral("connection_test");
    request.schema = QString::fromLatin1(testSchema);
    request.webAccess = webAccess;
    for (int i = 0; i < images; ++i) {
        // For `images = 3`, this yields one PNG of 14 fixed bytes, then JPEGs ending "-picture-1"
        // and "-picture-2", so every image's bytes differ.
        if (i == 0)
            request.images.append({QByteArray("\x89PNG\r\n\x1a\n-first", 14), QStringLiteral("image/png")});
        else
            request.images.append({QByteArray("\xff\xd8\xff-picture-") + QByteArray::number(i), QStringLiteral("image/jpeg")});
    }
    return request;
}

AgentResponse answer(QByteArray json, QString model, qint64 inputTokens, qint64 outputTokens)
{
    return {std::move(json), std::move(model), inputTokens, outputTokens, QSCore::UsageAccuracy::exact};
}

} // namespace TestSupport
