#pragma once

#include "core/date.h"
#include "core/json_codec.h"

#include <QString>
#include <QStringList>
#include <QUuid>

namespace QSCore {

// What a product's product file said when it was last read; one per product.
struct InventoryState {
    QUuid productID;
    QStringList filePaths; // empty when the product has no product file
    QString fileUpdated;   // the file's own last-updated text, as written
    QString summary;
    QStringList knownGaps;
    QStringList improvements;
    qint64 skippedLines = 0;
    qint64 newerSourceFiles = 0;
    Date syncedAt;

    bool hasProductFile() const { return !filePaths.isEmpty(); }

    bool operator==(const InventoryState&) const = default;
    static constexpr const char* jsonName = "InventoryState";
    static void fields(auto& f, auto& r)
    {
        f("productID", r.productID);
        f("filePaths", r.filePaths);
        f("fileUpdated", r.fileUpdated);
        f("summary", r.summary);
        f("knownGaps", r.knownGaps);
        f("improvements", r.improvements);
        f("skippedLines", r.skippedLines);
        f("newerSourceFiles", r.newerSourceFiles);
        f("syncedAt", r.syncedAt);
    }
};

} // namespace QSCore
