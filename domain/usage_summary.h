#pragma once

#include <QString>

namespace QSCore {

// The totals of one connection, which the job routing holds against the
// connection's monthly budget. Never stored.
struct UsageSummary {
    QString connectionID;
    qint64 runs = 0;
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    double costUSD = 0;

    bool operator==(const UsageSummary&) const = default;
};

} // namespace QSCore
