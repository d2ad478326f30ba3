#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "domain/surface_kind.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

namespace QSCore {

// One folder of a product's code, with the surfaces whose code it holds.
struct CodeLocation {
    QUuid id;
    QUuid productID;
    QString path;        // absolute, with or without a trailing "/"
    QByteArray bookmark; // opaque: carried, never made or resolved here
    QList<SurfaceKind> surfaces;
    QString note;
    Date createdAt;

    // `path` ending in exactly the "/" it needs.
    QString normalizedPath() const;
    // The surfaces' display names joined by ", ", or "No platforms chosen".
    QString platformSummary() const;
    // One folder holds the other, or both are the same; compared as text, never resolved.
    bool overlaps(const CodeLocation& other) const;

    bool operator==(const CodeLocation&) const = default;
    static constexpr const char* jsonName = "CodeLocation";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("path", r.path);
        f("bookmark", r.bookmark);
        f("surfaces", r.surfaces);
        f("note", r.note);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore
