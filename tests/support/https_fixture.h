#pragma once

#include "agents/agent_provider.h"
#include "agents/api_transport.h"
#include "tests/agents/agent_printers.h"
#include "domain/ai_connection.h"
#include "tests/support/loopback_http_server.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>

#include <chrono>
#include <memory>
#include <ostream>


namespace TestSupport {

// A loopback server standing in for a vendor's API host. Providers build
// their requests for the vendor's real address; the host's transport turns
// each one to this server and sends it through the application's own
// network transport, so everything but the address is what goes out for real.
class FakeAPIHost {
public:
    LoopbackHttpServer server;

    // `timeout`, when not zero, replaces the request's own time-out.
    QSAgents::APITransport transport(std::chrono::milliseconds timeout = std::chrono::milliseconds(0)) const;
    // The requests as the provider built them, before they were turned here.
    QList<QSAgents::APIRequest> built() const;
    HttpRequest received(qsizetype index = 0) const { return server.requests().value(index); }

private:
    struct Log {
        QMutex mutex;
        QList<QSAgents::APIRequest> requests;
    };
    std::shared_ptr<Log> m_log = std::make_shared<Log>();
};

inline constexpr auto testKey = "sk-test-0123456789abcdef";
inline constexpr auto testSchema = R"({"type":"object","properties":{"word":{"type":"string"}},)"
                                   R"("required":["word"],"additionalProperties":false})";
inline constexpr auto testSystem = "You are a careful test.";
inline constexpr auto testPrompt = "Say ok.";

// A test literal as JSON; a broken literal fails the test.
QJsonValue json(const char* text);
QJsonObject jsonBody(const HttpRequest& request);
QByteArray compactJSON(const QJsonObject& object);

QSCore::AIConnection apiConnection(QSCore::AIProvider provider, const QString& model = QStringLiteral("test-model"));
// A job with the test's instructions and schema, and `images` small pictures
// (a PNG first, then JPEGs).
QSAgents::AgentRequest jobRequest(bool webAccess, int images = 0);
QSAgents::AgentResponse answer(QByteArray json, QString model, qint64 inputTokens, qint64 outputTokens);

} // namespace TestSupport
