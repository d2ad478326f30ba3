#pragma once

#include "core/date.h"
#include "domain/run_schedule.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

// The weekly research schedule of one product: what the user confirmed, and
// the runner's bookkeeping, which lets a run cut short by quitting be noticed
// at the next launch.
struct ProductSchedule {
    QUuid productID;        // at most one schedule per product
    QList<qint64> weekdays; // 1 = Sunday … 7 = Saturday; nothing checks them on reading
    qint64 hour = 0;        // 0 to 23 as written; a file may hold anything
    bool enabled = false;
    QSCore::Date confirmedAt;
    QString connectionID; // the research connection when the user confirmed
    QString model;
    std::optional<QString> routingSignature;
    std::optional<QSCore::Date> lastCompletedSlot;
    std::optional<QSCore::Date> lastAttemptAt;
    std::optional<QString> lastError; // a full sentence for the user
    std::optional<QSCore::Date> inFlightSlot;

    // A failed slot is tried again at most once an hour.
    static constexpr double retryAfterSeconds = 3600;

    // The schedule's days and hour as a run schedule of the shared library.
    QSCore::RunSchedule runSchedule() const;

    // The latest slot, when it was neither run yet nor attempted in the last
    // hour, and came after the confirmation. Slots missed while the
    // application was closed are not run one by one: only the latest counts.
    std::optional<QSCore::Date> dueSlot(QSCore::Date now, const QSCore::Calendar& calendar) const;

    bool operator==(const ProductSchedule&) const = default;
    static constexpr const char* jsonName = "ProductSchedule";
    static void fields(auto& f, auto& r)
    {
        f("productID", r.productID);
        f("weekdays", r.weekdays);
        f("hour", r.hour);
        f("enabled", r.enabled);
        f("confirmedAt", r.confirmedAt);
        f("connectionID", r.connectionID);
        f("model", r.model);
        f("routingSignature", r.routingSignature);
        f("lastCompletedSlot", r.lastCompletedSlot);
        f("lastAttemptAt", r.lastAttemptAt);
        f("lastError", r.lastError);
        f("inFlightSlot", r.inFlightSlot);
    }
};

} // namespace Quillstar
