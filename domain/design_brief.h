#pragma once

#include "core/date.h"
#include "domain/finding_source.h"
#include "core/json_codec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace QSCore {

// The intended experience on one platform.
struct BriefExperience {
    QString platform; // free text; the hand-off looks for surface keywords in it
    QString description;

    bool operator==(const BriefExperience&) const = default;
    static constexpr const char* jsonName = "BriefExperience";
    static void fields(auto& f, auto& r)
    {
        f("platform", r.platform);
        f("description", r.description);
    }
};

// The body of a design brief.
struct BriefContent {
    QString title;
    QString problem;
    QString goal;
    QStringList scope;
    QStringList nonGoals;
    QList<BriefExperience> experience;
    QStringList requirements;
    QStringList affectedAreas;
    QStringList acceptanceCriteria;
    QString sequencing;
    QStringList afterRelease;
    std::optional<QStringList> openQuestions;
    std::optional<QStringList> buildPhases;
    std::optional<QStringList> testPlan;

    bool operator==(const BriefContent&) const = default;
    static constexpr const char* jsonName = "BriefContent";
    static void fields(auto& f, auto& r)
    {
        f("title", r.title);
        f("problem", r.problem);
        f("goal", r.goal);
        f("scope", r.scope);
        f("nonGoals", r.nonGoals);
        f("experience", r.experience);
        f("requirements", r.requirements);
        f("affectedAreas", r.affectedAreas);
        f("acceptanceCriteria", r.acceptanceCriteria);
        f("sequencing", r.sequencing);
        f("afterRelease", r.afterRelease);
        f("openQuestions", r.openQuestions);
        f("buildPhases", r.buildPhases);
        f("testPlan", r.testPlan);
    }
};

// One piece of evidence behind a brief.
struct BriefEvidence {
    QString title;
    QList<FindingSource> sources;

    bool operator==(const BriefEvidence&) const = default;
    static constexpr const char* jsonName = "BriefEvidence";
    static void fields(auto& f, auto& r)
    {
        f("title", r.title);
        f("sources", r.sources);
    }
};

// One version of a design brief.
struct DesignBrief {
    QUuid id;
    QUuid lineageID; // shared by every version of the same brief
    qint64 version = 0;
    QUuid productID;
    QString productName;
    QList<QUuid> recommendationIDs;
    QStringList recommendationTitles; // in the order of the ids
    BriefContent content;
    QList<BriefEvidence> evidence;
    Date createdAt;

    // The brief as Markdown: its head, then each non-empty block in a fixed
    // order, every block closed by an empty line. Texts pass unchanged.
    QString markdown() const;

    bool operator==(const DesignBrief&) const = default;
    static constexpr const char* jsonName = "DesignBrief";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("lineageID", r.lineageID);
        f("version", r.version);
        f("productID", r.productID);
        f("productName", r.productName);
        f("recommendationIDs", r.recommendationIDs);
        f("recommendationTitles", r.recommendationTitles);
        f("content", r.content);
        f("evidence", r.evidence);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore
