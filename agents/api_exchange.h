#pragma once

#include "agents/agent_result.h"
#include "agents/api_transport.h"
#include "agents/provider_availability.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The steps every HTTPS provider takes the same way around its own request
// building and answer reading.
namespace QSAgents::APIExchange {

// "API key saved" with a key, "Add an API key" without; the key is not tried.
ProviderAvailability availability(const QString& apiKey);

// Sends a job request: the body of a 200 answer; for any other status the
// error `apiError` makes with the provider's name; the transport's failure or
// cancellation as it is. A key holding a control character is refused before
// anything is sent, and no error text ever carries the key, even when the
// service quotes it back.
AgentResult<QByteArray> job(const APITransport& transport, const APIRequest& request, const QSCore::CancelToken& cancel,
                            const QString& provider, const QString& apiKey);

// Sends a model-list request: the body of a 200 answer, or nothing after any
// failure. Nothing is sent without a key or with an unusable one.
std::optional<QByteArray> modelList(const APITransport& transport, const APIRequest& request,
                                    const QSCore::CancelToken& cancel, const QString& apiKey);

} // namespace QSAgents::APIExchange
