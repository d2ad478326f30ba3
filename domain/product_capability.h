#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "core/json_codec.h"
#include "domain/surface_kind.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <optional>
#include <utility>

namespace QSCore {

// How far a capability is built.
enum class CapabilityStatus { built, partial };
QString displayName(CapabilityStatus status);

// Who recorded a capability: found in the project (stored as "ai") or entered by the owner.
enum class CapabilitySource { project, owner };

// One capability of one product.
struct ProductCapability {
    QUuid id;
    QUuid productID;
    QString title;
    QString detail;
    QList<SurfaceKind> surfaces;
    CapabilityStatus status = CapabilityStatus::built;
    QStringList evidence;
    CapabilitySource source = CapabilitySource::project;
    bool isDismissed = false;
    std::optional<QUuid> recommendationID;
    Date createdAt;

    // The key under which two titles name the same capability: the lower-cased
    // title's letters and numbers, in any script, and nothing else.
    static QString matchKey(QStringView title);

    bool operator==(const ProductCapability&) const = default;
    static constexpr const char* jsonName = "ProductCapability";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("title", r.title);
        f("detail", r.detail);
        f("surfaces", r.surfaces);
        f("status", r.status);
        f("evidence", r.evidence);
        f("source", r.source);
        f("isDismissed", r.isDismissed);
        f("recommendationID", r.recommendationID);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::CapabilityStatus> {
    static constexpr std::pair<QSCore::CapabilityStatus, const char*> items[] = {
        {QSCore::CapabilityStatus::built, "built"},
        {QSCore::CapabilityStatus::partial, "partial"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::CapabilitySource> {
    static constexpr std::pair<QSCore::CapabilitySource, const char*> items[] = {
        {QSCore::CapabilitySource::project, "ai"},
        {QSCore::CapabilitySource::owner, "owner"},
    };
};
