/*
 * Holds one market segment found in an exploration, with its audience, job, demand and crowding
 * ratings, who already serves it and the evidence behind it. fields() names each member's JSON key
 * and is called by the JSON codec with a visitor and a record. The last three members are
 * optional.
 */
#pragma once

#include "core/date.h"
#include "domain/exploration.h"
#include "core/json_codec.h"
#include "domain/rating_level.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// One segment of the market found inside an exploration.
struct MarketSegment {
    QUuid id;
    QUuid explorationID;
    QString name;
    QString audience;
    QString jobToBeDone;
    QList<QString> whoServesIt;
    // Both ratings are low until set.
    RatingLevel demand = RatingLevel::low;
    QString demandReason;
    RatingLevel crowding = RatingLevel::low;
    bool isOwnerPresent = false;
    QList<EvidenceSource> sources;
    bool isStarred = false;
    std::optional<Date> researchedAt;
    qint64 rank = 0; // set by the caller; neither sorted by nor checked here
    std::optional<qint64> reviewsRead;
    std::optional<QList<QString>> reviewApps;

    bool operator==(const MarketSegment&) const = default;
    static constexpr const char* jsonName = "MarketSegment";
    // A member left out of this list gets no JSON key, while operator== still compares it.
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("explorationID", r.explorationID);
        f("name", r.name);
        f("audience", r.audience);
        f("jobToBeDone", r.jobToBeDone);
        f("whoServesIt", r.whoServesIt);
        f("demand", r.demand);
        f("demandReason", r.demandReason);
        f("crowding", r.crowding);
        f("isOwnerPresent", r.isOwnerPresent);
        f("sources", r.sources);
        f("isStarred", r.isStarred);
        f("researchedAt", r.researchedAt);
        f("rank", r.rank);
        f("reviewsRead", r.reviewsRead);
        f("reviewApps", r.reviewApps);
    }
};

} // namespace QSCore
