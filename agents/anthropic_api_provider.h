#pragma once

#include "agents/agent_provider.h"
#include "agents/api_request.h"
#include "agents/api_transport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <chrono>

namespace QSAgents {

// An Anthropic API-key connection, over the Messages API.
//
// Jobs without web access have the service enforce the JSON Schema. Jobs with
// web access let the model use the service's web search and web fetch tools,
// ask for the object in the instructions and cut it out of the answer text;
// such a turn may pause, and is resumed up to five times. The tokens of every
// answer of a run are counted.
class AnthropicAPIProvider final : public AgentProvider {
public:
    static constexpr auto providerName = "Anthropic";
    static constexpr auto baseURL = "https://api.anthropic.com";
    static constexpr auto apiVersion = "2026-10-21";
    static constexpr auto betaFeatures = "server-side-fallback-2026-07-01";
    static constexpr int maxTokens = 16000;
    static constexpr int maxToolUses = 8;
    static constexpr int maxFollowUps = 5;
    static constexpr std::chrono::milliseconds modelListTimeout = std::chrono::seconds(60);
    static constexpr std::chrono::milliseconds jobTimeout = std::chrono::seconds(600);

    // Only the connection's model is read; the key is sent as it is.
    AnthropicAPIProvider(QSCore::AIConnection connection, QString apiKey, APITransport transport = defaultAPITransport);

    QSCore::AIConnection connection() const override { return m_connection; }
    ProviderAvailability availability(const QSCore::CancelToken& cancel) const override;
    QList<ModelOption> availableModels(const QSCore::CancelToken& cancel) const override;
    AgentResult<AgentResponse> run(const AgentRequest& request, const QSCore::CancelToken& cancel) const override;

    // The job request for the conversation so far; fails when the job's
    // schema is not JSON.
    AgentResult<APIRequest> makeURLRequest(const AgentRequest& request, const QJsonArray& messages) const;
    APIRequest modelListRequest() const;
    static QList<ModelOption> parseModels(const QByteArray& body);
    // The conversation's first message: the pictures, then the prompt.
    static QJsonObject userMessage(const AgentRequest& request);
    // Input tokens of one answer, the cached ones included.
    static qint64 inputTokens(const QJsonObject& usage);
    // Reads a final answer. With `expectsWrappedJSON` the object is cut out
    // of the text; otherwise the text is the object, as the service enforced it.
    static AgentResult<AgentResponse> parse(const QByteArray& body, bool expectsWrappedJSON);

private:
    QSCore::AIConnection m_connection;
    QString m_apiKey;
    APITransport m_transport;
};

} // namespace QSAgents
