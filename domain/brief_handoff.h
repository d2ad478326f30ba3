#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "domain/surface_kind.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// What was handed to which code folder, and whether it came back finished.
struct BriefHandoff {
    QUuid id;
    QUuid lineageID;
    qint64 version = 0;
    QUuid productID;
    QUuid locationID;
    QString locationPath;        // the location's path at the time
    QList<SurfaceKind> surfaces; // the location's surfaces at the time
    QString filePath;
    QString prompt;
    Date sentAt;
    bool isDone = false;
    QString completionNotes;
    std::optional<Date> completedAt;

    bool operator==(const BriefHandoff&) const = default;
    static constexpr const char* jsonName = "BriefHandoff";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("lineageID", r.lineageID);
        f("version", r.version);
        f("productID", r.productID);
        f("locationID", r.locationID);
        f("locationPath", r.locationPath);
        f("surfaces", r.surfaces);
        f("filePath", r.filePath);
        f("prompt", r.prompt);
        f("sentAt", r.sentAt);
        f("isDone", r.isDone);
        f("completionNotes", r.completionNotes);
        f("completedAt", r.completedAt);
    }
};

} // namespace QSCore
