/*
 * Records the result of the latest review sync of one surface, keyed by its surface instead of an
 * id of its own.
 */
#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "domain/review_source.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// The last review sync of one product surface; identified by its surface.
struct SurfaceSyncState {
    QUuid surfaceID;
    QUuid productID;
    std::optional<ReviewSource> source;
    Date lastSyncAt;
    // Optional, so a sync with no error is told apart from one whose error message is empty.
    std::optional<QString> lastError;

    // Gives surfaceID as the record's id, so the sync state has the same identity as its surface.
    const QUuid& id() const { return surfaceID; }

    bool operator==(const SurfaceSyncState&) const = default;
    static constexpr const char* jsonName = "SurfaceSyncState";
    static void fields(auto& f, auto& r)
    {
        f("surfaceID", r.surfaceID);
        f("productID", r.productID);
        f("source", r.source);
        f("lastSyncAt", r.lastSyncAt);
        f("lastError", r.lastError);
    }
};

} // namespace QSCore
