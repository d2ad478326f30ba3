#pragma once

#include "agents/agent_provider.h"
#include "agents/api_request.h"
#include "agents/api_transport.h"

#include <QJsonValue>
#include <chrono>

namespace QSAgents {

// An OpenAI API-key connection, over the Responses API. Every job asks for a
// strict JSON Schema output under the job's schema name, with the service's
// web search tool when the job needs the web; one job is one request.
class OpenAIAPIProvider final : public AgentProvider {
public:
    static constexpr auto providerName = "OpenAI";
    static constexpr auto baseURL = "https://api.openai.com";
    static constexpr int maxOutputTokens = 32000;
    static constexpr std::chrono::milliseconds modelListTimeout = std::chrono::seconds(60);
    static constexpr std::chrono::milliseconds jobTimeout = std::chrono::seconds(600);

    // Only the connection's model is read; the key is sent as it is.
    OpenAIAPIProvider(QSCore::AIConnection connection, QString apiKey, APITransport transport = defaultAPITransport);

    QSCore::AIConnection connection() const override { return m_connection; }
    ProviderAvailability availability(const QSCore::CancelToken& cancel) const override;
    QList<ModelOption> availableModels(const QSCore::CancelToken& cancel) const override;
    AgentResult<AgentResponse> run(const AgentRequest& request, const QSCore::CancelToken& cancel) const override;

    // The job request; fails when the job's schema is not JSON.
    AgentResult<APIRequest> makeURLRequest(const AgentRequest& request) const;
    APIRequest modelListRequest() const;
    // The request's "input": the prompt as text, or one user message with
    // the pictures first and the prompt last.
    static QJsonValue input(const AgentRequest& request);
    // The chat models of a model-list answer, newest first: ids that begin
    // with "gpt-" or "o" and a digit, without a date at the end and without
    // the words of audio, image, embedding, search and similar models.
    static QList<ModelOption> parseModels(const QByteArray& body);
    static AgentResult<AgentResponse> parse(const QByteArray& body);

private:
    QSCore::AIConnection m_connection;
    QString m_apiKey;
    APITransport m_transport;
};

} // namespace QSAgents
