/*
 * Converts between the system clock, QDateTime and the reference-date seconds, always by way of
 * Unix seconds as a double.
 */
#include "date.h"

#include <chrono>
#include <cmath>

namespace QSCore {

Date Date::now()
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
    return fromUnixSeconds(double(sinceEpoch.count()) / 1e9);
}

Date Date::fromDateTime(const QDateTime& dateTime)
{
    return fromUnixSeconds(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toDateTime() const
{
    // Flooring rounds times before 1970 down, not toward zero: -0.0005 Unix seconds becomes -1 ms.
    const double ms = std::floor(unixSeconds() * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

} // namespace QSCore
