#pragma once

#include "agents/agent_provider.h"
#include "agents/api_request.h"
#include "agents/api_transport.h"

#include <chrono>

namespace QSAgents {

// A Gemini API-key connection, over generateContent. Jobs with web access turn
// on Google Search grounding and URL context and carry the JSON Schema in the
// system instruction; other jobs have the service constrain its JSON output
// to the schema.
class GeminiAPIProvider final : public AgentProvider {
public:
    static constexpr auto providerName = "Gemini";
    static constexpr auto baseURL = "https://generativelanguage.googleapis.com";
    static constexpr std::chrono::milliseconds modelListTimeout = std::chrono::seconds(60);
    static constexpr std::chrono::milliseconds jobTimeout = std::chrono::seconds(600);

    // The connection's model names the model of every job and stands in for
    // an answer that names none. The key is sent as it is.
    GeminiAPIProvider(QSCore::AIConnection connection, QString apiKey, APITransport transport = defaultAPITransport);

    QSCore::AIConnection connection() const override { return m_connection; }
    ProviderAvailability availability(const QSCore::CancelToken& cancel) const override;
    QList<ModelOption> availableModels(const QSCore::CancelToken& cancel) const override;
    AgentResult<AgentResponse> run(const AgentRequest& request, const QSCore::CancelToken& cancel) const override;

    // The job request; fails when a job without web access has a schema that
    // is not JSON. The model is one path segment of the address, percent-encoded,
    // so no model name can reach another path of the service.
    AgentResult<APIRequest> makeURLRequest(const AgentRequest& request) const;
    APIRequest modelListRequest() const;
    static AgentResult<AgentResponse> parse(const QByteArray& body, const QString& fallbackModel);
    // The text models of a model-list answer that can generate content.
    static QList<ModelOption> parseModels(const QByteArray& body);

private:
    QSCore::AIConnection m_connection;
    QString m_apiKey;
    APITransport m_transport;
};

} // namespace QSAgents
