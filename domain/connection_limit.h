#pragma once

#include "domain/ai_connection.h"
#include "core/calendar.h"
#include "core/date.h"
#include "core/json_codec.h"

#include <QString>

namespace QSCore {

// A usage limit a connection reported; it holds the connection while
// `availableAfter` is later than the present moment.
struct ConnectionLimit {
    QString connectionID;
    Date hitAt;
    Date availableAfter;
    QString message; // the provider's words, unchanged

    const QString& id() const { return connectionID; }

    // Fixed waits when the provider's message names no time.
    static constexpr double planWaitSeconds = 3600;
    static constexpr double apiKeyWaitSeconds = 300;

    // The limit a message describes: a wait ("in 20 minutes"), else a clock
    // time in the calendar's zone ("resets at 3pm"), else the fixed wait of
    // the connection's mode. Never fails.
    static ConnectionLimit estimate(const AIConnection& connection, const QString& message, Date now,
                                    const Calendar& calendar);

    bool operator==(const ConnectionLimit&) const = default;
    static constexpr const char* jsonName = "ConnectionLimit";
    static void fields(auto& f, auto& r)
    {
        f("connectionID", r.connectionID);
        f("hitAt", r.hitAt);
        f("availableAfter", r.availableAfter);
        f("message", r.message);
    }
};

} // namespace QSCore
