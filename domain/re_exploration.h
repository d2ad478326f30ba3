/*
 * Declares the verdict scale and the record of one renewed look at a parked recommendation, with
 * its JSON field list and verdict texts. Each record points to its recommendation through
 * recommendationID and carries its own sources and creation date.
 */
#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "domain/finding_source.h"
#include "core/json_codec.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>
#include <utility>

namespace QSCore {

// How the case for a parked idea stands when it is looked at again.
enum class ReExplorationVerdict { stronger, unchanged, noLongerRelevant };

QString displayName(ReExplorationVerdict verdict);

// One look again at a parked recommendation.
struct ReExploration {
    QUuid id;
    QUuid recommendationID;
    // Defaults to unchanged, the middle verdict.
    ReExplorationVerdict verdict = ReExplorationVerdict::unchanged;
    QString whatChanged;
    QString assessment;
    // The sources that back this assessment, stored inside the record itself.
    QList<FindingSource> sources;
    Date createdAt;

    bool operator==(const ReExploration&) const = default;
    static constexpr const char* jsonName = "ReExploration";
    // Each member is passed to `f` once, in declaration order.
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("recommendationID", r.recommendationID);
        f("verdict", r.verdict);
        f("whatChanged", r.whatChanged);
        f("assessment", r.assessment);
        f("sources", r.sources);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore

// The JSON text matches each enumerator's spelling exactly, noLongerRelevant included.
template <>
struct QSCore::Json::EnumText<QSCore::ReExplorationVerdict> {
    static constexpr std::pair<QSCore::ReExplorationVerdict, const char*> items[] = {
        {QSCore::ReExplorationVerdict::stronger, "stronger"},
        {QSCore::ReExplorationVerdict::unchanged, "unchanged"},
        {QSCore::ReExplorationVerdict::noLongerRelevant, "noLongerRelevant"},
    };
};
