#pragma once

#include "domain/finding_source.h"
#include "domain/recommendation.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// One piece of evidence shown with a recommendation. Never stored.
struct RecommendationEvidence {
    QString label;  // shown in parentheses behind the title
    QString title;  // shown in bold
    QString detail; // may be empty
    QList<FindingSource> sources;

    bool operator==(const RecommendationEvidence&) const = default;
};

// A recommendation as an AI refined it, from the owner's idea or from an
// existing recommendation. Never stored.
struct RefinedIdea {
    QString title;
    RecommendationKind kind = RecommendationKind::expandScope;
    RecommendationHorizon horizon = RecommendationHorizon::quickWin;
    bool isSpeculative = false;
    QString goalLink;
    QString problem;
    QString proposedChange;
    QList<QUuid> evidenceIDs;
    RatingLevel userImpact = RatingLevel::low;
    RatingLevel confidence = RatingLevel::low;
    RatingLevel effort = RatingLevel::low;
    std::optional<RatingLevel> fit;
    std::optional<RatingLevel> risk;
    QString assessment; // may be empty
    QList<QString> risks;
    QString overlapsWith; // may be empty

    // The refined idea that restates a recommendation, for a further refinement.
    static RefinedIdea from(const Recommendation& recommendation);

    // A new recommendation of the owner's idea, with a fresh id. Parking
    // fields are set only for the status `parked`.
    Recommendation recommendation(const QUuid& productID, const QString& ownerIdea, RecommendationStatus status,
                                  std::optional<RatingLevel> parkedPriority, Date now) const;

    bool operator==(const RefinedIdea&) const = default;
};

// The recommendation as a Markdown document with the evidence it rests on.
// Texts go in unescaped, exactly as stored.
QString markdown(const Recommendation& recommendation, const QString& productName,
                 const QList<RecommendationEvidence>& evidence);

// A copy of the recommendation with the refined idea applied. The suggestion
// as first proposed survives any number of adjustments. Callers check
// `canAdjust()` first.
Recommendation adjusted(const Recommendation& recommendation, const RefinedIdea& idea, const QString& context,
                        Date now);

} // namespace QSCore
