/*
 * Shares the sending steps of the HTTPS providers. Availability depends on the key alone. A job
 * send checks the key, maps statuses through apiError and takes the key out of any error text. A
 * model-list send turns every failure into nothing.
 */
#include "api_exchange.h"

#include "agents/api_error.h"
#include "agents/api_key_text.h"

namespace QSAgents::APIExchange {

namespace {

constexpr auto keySaved = "API key saved";
constexpr auto addKey = "Add an API key";
constexpr auto keyStandIn = "[API key]";

// Shorter texts than any real key could match ordinary words of a message.
constexpr qsizetype shortestRedactedKey = 8;

// Rebuilds the error with the same kind and every copy of the key replaced by "[API key]".
// Refusals carry no key text, and keys shorter than 8 characters are left in place.
AgentError withoutKey(const AgentError& error, const QString& apiKey)
{
    if (apiKey.size() < shortestRedactedKey || error.kind() == AgentError::Kind::refused)
        return error;
    QString text = error.description();
    // An error that does not quote the key is returned unchanged, with nothing rebuilt.
    if (!text.contains(apiKey))
        return error;
    // With the key abcdefgh12, "key abcdefgh12 invalid" becomes "key [API key] invalid".
    text.replace(apiKey, QLatin1String(keyStandIn));
    switch (error.kind()) {
    case AgentError::Kind::notConfigured: return AgentError::notConfigured(text);
    case AgentError::Kind::signInRequired: return AgentError::signInRequired(text);
    case AgentError::Kind::limitReached: return AgentError::limitReached(text);
    case AgentError::Kind::invalidOutput: return AgentError::invalidOutput(text);
    case AgentError::Kind::failed: return AgentError::failed(text);
    case AgentError::Kind::refused: break;
    }
    return error;
}

} // namespace

ProviderAvailability availability(const QString& apiKey)
{
    if (apiKey.isEmpty())
        return ProviderAvailability::unavailable(QString::fromLatin1(addKey));
    return ProviderAvailability::ready(QString::fromLatin1(keySaved));
}

AgentResult<QByteArray> job(const APITransport& transport, const APIRequest& request, const QSCore::CancelToken& cancel,
                            const QString& provider, const QString& apiKey)
{
    // A key problem is returned before the transport is called, so nothing is sent.
    if (const auto problem = APIKeyText::problem(apiKey))
        return *problem;
    const AgentResult<APIHTTPResponse> answer = transport(request, cancel);
    if (answer.isCancelled())
        return Cancelled{};
    // Transport errors pass through the same key removal as status errors.
    if (answer.hasError())
        return withoutKey(answer.error(), apiKey);
    // Only 200 counts as success; a 201, for example, goes through apiError's default case.
    if (answer.value().status != 200)
        return withoutKey(apiError(answer.value().status, answer.value().body, provider), apiKey);
    return answer.value().body;
}

std::optional<QByteArray> modelList(const APITransport& transport, const APIRequest& request,
                                    const QSCore::CancelToken& cancel, const QString& apiKey)
{
    // Unlike job, this also rejects an empty key, and it drops any key problem instead of
    // reporting it.
    if (apiKey.isEmpty() || APIKeyText::problem(apiKey))
        return std::nullopt;
    const AgentResult<APIHTTPResponse> answer = transport(request, cancel);
    // Cancellation, transport errors and any status other than 200 all give nothing.
    if (!answer.hasValue() || answer.value().status != 200)
        return std::nullopt;
    return answer.value().body;
}

} // namespace QSAgents::APIExchange
