#pragma once

#include "agents/agent_result.h"
#include "agents/api_http_response.h"
#include "agents/api_request.h"
#include "core/cancel_token.h"

#include <functional>

namespace QSAgents {

// How the HTTPS providers reach their services: one call is one HTTP exchange,
// blocking the calling (worker) thread until the whole answer is in. It gives
// the answer whatever its status, `failed` with a sentence when no answer
// came (no connection, time-out, TLS failure, a redirect to another address),
// or Cancelled when the token was cancelled. It holds no state and may be
// called from several threads at once. Tests pass their own function to reach
// a local server; every provider takes one when it is built.
using APITransport = std::function<AgentResult<APIHTTPResponse>(const APIRequest&, const QSCore::CancelToken&)>;

// The transport of the application. Each call runs a network manager of its
// own on the calling thread, with a local event loop, so any worker thread may
// call it. Certificates are always verified. Redirects are followed (up to
// ten) only within the same scheme, host and port, so a key sent in a header
// never reaches another server: a redirect elsewhere fails the exchange.
// Nothing is cached, retried or logged. Cancelling the token aborts the
// exchange at once.
AgentResult<APIHTTPResponse> defaultAPITransport(const APIRequest& request, const QSCore::CancelToken& cancel);

// Answers larger than this are not the services' answers to our small
// requests; such an answer is dropped rather than held in memory.
inline constexpr qint64 maxAPIAnswerBytes = 32 * 1024 * 1024;

} // namespace QSAgents
