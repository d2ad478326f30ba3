#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "core/json_codec.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

namespace QSCore {

// Where a piece of work stands.
enum class WorkStage { planned, inProgress, shipped };

QString displayName(WorkStage stage);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::WorkStage> {
    using T = QSCore::WorkStage;
    static constexpr std::pair<T, const char*> items[] = {
        {T::planned, "planned"},
        {T::inProgress, "inProgress"},
        {T::shipped, "shipped"},
    };
};

namespace QSCore {

// One piece of work of a product: a lineage of design briefs. Nothing ties
// the stage to the dates.
struct RoadmapItem {
    QUuid lineageID;
    QUuid productID;
    WorkStage stage = WorkStage::planned;
    std::optional<Date> startedAt;
    std::optional<Date> shippedAt;
    std::optional<QUuid> releaseID;

    // Outcomes are measured over the 28 days after shipping.
    static constexpr double measurableDelaySeconds = 28 * 86'400.0;

    const QUuid& id() const { return lineageID; }
    // Plain seconds after the instant it shipped: no calendar, whatever the stage.
    std::optional<Date> measurableAt() const
    {
        if (!shippedAt)
            return std::nullopt;
        return shippedAt->addingSeconds(measurableDelaySeconds);
    }

    bool operator==(const RoadmapItem&) const = default;
    static constexpr const char* jsonName = "RoadmapItem";
    static void fields(auto& f, auto& r)
    {
        f("lineageID", r.lineageID);
        f("productID", r.productID);
        f("stage", r.stage);
        f("startedAt", r.startedAt);
        f("shippedAt", r.shippedAt);
        f("releaseID", r.releaseID);
    }
};

// One release of a product surface.
struct Release {
    QUuid id;
    QUuid productID;
    QUuid surfaceID;
    QString version;
    Date releasedAt;
    QString notes; // may be empty
    bool isApproximate = false;

    bool operator==(const Release&) const = default;
    static constexpr const char* jsonName = "Release";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("surfaceID", r.surfaceID);
        f("version", r.version);
        f("releasedAt", r.releasedAt);
        f("notes", r.notes);
        f("isApproximate", r.isApproximate);
    }
};

} // namespace QSCore
