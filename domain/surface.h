#pragma once

#include "core/date.h"
#include "core/json_codec.h"
#include "domain/surface_kind.h"

#include <QString>
#include <QUuid>

namespace QSCore {

// One place where a product exists.
struct Surface {
    QUuid id;
    QUuid productID;
    SurfaceKind kind = SurfaceKind::iPhone;
    QString identifier; // store identifier, or the web address of the web kinds; may be empty
    Date createdAt;

    // Whether the surface has screens anyone can look at: the web kinds
    // always, the Apple kinds once they name their listing, Android never.
    bool hasPublicScreens() const;

    bool operator==(const Surface&) const = default;
    static constexpr const char* jsonName = "Surface";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("kind", r.kind);
        f("identifier", r.identifier);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore
