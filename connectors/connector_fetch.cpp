/*
 * Sends connector requests through the shared API transport with the 30-second time-out. The
 * default fetch first refuses any address whose scheme is not https, then hands the request to
 * sendWithFetchTimeout.
 */
#include "connector_fetch.h"

#include "core/cancel_token.h"
#include "connectors/connector_failure.h"

namespace QSConnectors {

namespace {

constexpr auto notSecureText = "Quillstar only sends this request over a secure connection (https).";
constexpr auto cancelledText = "The request was cancelled.";

} // namespace

ConnectorReply sendWithFetchTimeout(const QSAgents::APITransport& transport, const ConnectorRequest& request)
{
    ConnectorRequest copy = request;
    copy.timeout = fetchTimeout;
    auto result = transport(copy, QSCore::CancelToken());
    if (result.hasValue())
        return std::move(result).value();
    // A cancelled result and a failed one both leave as TransportError, so callers handle every
    // missing answer the same way.
    if (result.isCancelled())
        throw TransportError(QString::fromLatin1(cancelledText));
    throw TransportError(result.error().description());
}

ConnectorReply defaultConnectorFetch(const ConnectorRequest& request)
{
    // Tokens and keys travel in these requests: never in the clear.
    if (request.url.scheme() != QLatin1String("https"))
        throw TransportError(QString::fromLatin1(notSecureText));
    return sendWithFetchTimeout(QSAgents::defaultAPITransport, request);
}

} // namespace QSConnectors
