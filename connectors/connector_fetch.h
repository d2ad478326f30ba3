#pragma once

#include "agents/api_http_response.h"
#include "agents/api_request.h"
#include "agents/api_transport.h"

#include <functional>

namespace QSConnectors {

using ConnectorRequest = QSAgents::APIRequest;
using ConnectorReply = QSAgents::APIHTTPResponse;

// How every connector sends its requests: one request in, the status (0 when
// the answer was not HTTP) and the body out, whatever the status. Throws
// TransportError when no answer came. Blocks the calling worker thread and
// may be called from any thread. Tests put their own in its place.
using ConnectorFetch = std::function<ConnectorReply(const ConnectorRequest&)>;

// Every request a connector builds carries this time-out...
inline constexpr std::chrono::milliseconds requestTimeout{60'000};
// ...and the default fetch replaces it with this one.
inline constexpr std::chrono::milliseconds fetchTimeout{30'000};

// The application's fetch: HTTPS only, certificates always verified,
// redirects only to the same host, answers capped, the 30-second time-out.
ConnectorReply defaultConnectorFetch(const ConnectorRequest& request);

// Sends a copy of the request with the 30-second time-out through `transport`
// and turns a missing answer into TransportError.
ConnectorReply sendWithFetchTimeout(const QSAgents::APITransport& transport, const ConnectorRequest& request);

} // namespace QSConnectors
