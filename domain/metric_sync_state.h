/*
 * Holds the latest metric fetch attempt for one surface, keyed by its surface ID, with fields()
 * listing each member under the key it is stored by.
 */
#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "core/record_hash.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace QSCore {

// The last metric fetch attempt of one surface; identified by `surfaceID`.
struct MetricSyncState {
    QUuid surfaceID;
    QUuid productID;
    Date lastAttemptAt;
    std::optional<QString> lastError;

    // The surface ID doubles as the record's key, so two states of the same surface share one key.
    const QUuid& id() const { return surfaceID; }

    bool operator==(const MetricSyncState&) const = default;
    static constexpr const char* jsonName = "MetricSyncState";
    static void fields(auto& f, auto& r)
    {
        f("surfaceID", r.surfaceID);
        f("productID", r.productID);
        f("lastAttemptAt", r.lastAttemptAt);
        f("lastError", r.lastError);
    }
};

} // namespace QSCore
