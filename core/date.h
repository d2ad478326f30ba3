#pragma once

#include <QDateTime>
#include <compare>

namespace QSCore {

// A point in time as stored in every file: seconds since 2001-01-01T00:00:00Z.
// The double is kept exactly as read, so a stored value writes back unchanged.
struct Date {
    double seconds = 0;

    // Seconds between the Unix epoch and 2001-01-01T00:00:00Z.
    static constexpr double referenceOffset = 978307200.0;

    static Date now();
    static Date fromDateTime(const QDateTime& dateTime);
    static Date fromUnixSeconds(double unixSeconds) { return {unixSeconds - referenceOffset}; }

    double unixSeconds() const { return seconds + referenceOffset; }
    QDateTime toDateTime() const;

    Date addingSeconds(double delta) const { return {seconds + delta}; }
    double secondsSince(Date other) const { return seconds - other.seconds; }

    friend auto operator<=>(const Date&, const Date&) = default;
};

} // namespace QSCore
