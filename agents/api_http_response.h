#pragma once

#include <QByteArray>

namespace QSAgents {

// What one HTTPS exchange gave back: the status and the body exactly as
// received. Every status arrives here; deciding what counts as success is
// the provider's business.
struct APIHTTPResponse {
    int status = 0; // 0 when the answer was not an HTTP answer
    QByteArray body;

    bool operator==(const APIHTTPResponse&) const = default;
};

} // namespace QSAgents
