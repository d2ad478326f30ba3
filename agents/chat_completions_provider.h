#pragma once

#include "agents/agent_provider.h"
#include "agents/api_request.h"
#include "agents/api_transport.h"
#include "agents/chat_service.h"

#include <chrono>

namespace QSAgents {

// A DeepSeek or Kimi API-key connection: both speak the chat-completions
// protocol, and the connection's provider picks the service. Kimi is given
// the JSON Schema to enforce; DeepSeek is only asked for a JSON object, with
// the schema in its instructions. Neither searches the web.
class ChatCompletionsProvider final : public AgentProvider {
public:
    static constexpr std::chrono::milliseconds modelListTimeout = std::chrono::seconds(60);
    static constexpr std::chrono::milliseconds jobTimeout = std::chrono::seconds(600);

    // Only the connection's provider and model are read; the key is sent as it is.
    ChatCompletionsProvider(QSCore::AIConnection connection, QString apiKey, APITransport transport = defaultAPITransport);

    QSCore::AIConnection connection() const override { return m_connection; }
    ProviderAvailability availability(const QSCore::CancelToken& cancel) const override;
    QList<ModelOption> availableModels(const QSCore::CancelToken& cancel) const override;
    AgentResult<AgentResponse> run(const AgentRequest& request, const QSCore::CancelToken& cancel) const override;

    const ChatService& service() const { return m_service; }

    // The job request; fails when Kimi's schema is not JSON.
    AgentResult<APIRequest> makeURLRequest(const AgentRequest& request) const;
    APIRequest modelListRequest() const;
    static QList<ModelOption> parseModels(const QByteArray& body);
    // Reads an answer; `provider` names the service in its errors.
    static AgentResult<AgentResponse> parse(const QByteArray& body, const QString& provider);

private:
    QSCore::AIConnection m_connection;
    QString m_apiKey;
    APITransport m_transport;
    ChatService m_service;
};

} // namespace QSAgents
