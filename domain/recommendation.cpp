/*
 * Gives display texts to the recommendation enums and builds new recommendations. Each displayName
 * or decline helper is a switch with one text per value and empty text for a value outside its
 * enum. make fills the core proposal fields from its arguments and leaves every later optional
 * field at its default.
 */
#include "recommendation.h"

namespace QSCore {

QString displayName(RecommendationKind kind)
{
    switch (kind) {
    case RecommendationKind::expandScope: return QStringLiteral("Expand scope");
    case RecommendationKind::newCapability: return QStringLiteral("New capability");
    case RecommendationKind::improveJourney: return QStringLiteral("Improve a journey");
    case RecommendationKind::fixFriction: return QStringLiteral("Fix friction");
    case RecommendationKind::userSupport: return QStringLiteral("User support");
    case RecommendationKind::listingPositioning: return QStringLiteral("Listing and positioning");
    case RecommendationKind::simplifyRetire: return QStringLiteral("Simplify or retire");
    case RecommendationKind::growth: return QStringLiteral("Growth");
    }
    return {};
}

QString displayName(RecommendationHorizon horizon)
{
    switch (horizon) {
    case RecommendationHorizon::quickWin: return QStringLiteral("Quick win");
    case RecommendationHorizon::nextRelease: return QStringLiteral("Next release");
    case RecommendationHorizon::biggerBet: return QStringLiteral("Bigger bet");
    }
    return {};
}

QString displayName(RecommendationOrigin origin)
{
    switch (origin) {
    case RecommendationOrigin::goalLedResearch: return QStringLiteral("Goal-led");
    case RecommendationOrigin::userVoice: return QStringLiteral("User voice");
    case RecommendationOrigin::experienceReview: return QStringLiteral("Experience review");
    case RecommendationOrigin::marketChange: return QStringLiteral("Market change");
    case RecommendationOrigin::ownerIdea: return QStringLiteral("Your idea");
    case RecommendationOrigin::growthResearch: return QStringLiteral("Growth");
    }
    return {};
}

// A decline reason has three texts: displayName is the choice label, tag is a short past-tense
// marker, and explanation is a full sentence.
QString displayName(DeclineReason reason)
{
    switch (reason) {
    case DeclineReason::disagree: return QStringLiteral("Disagree");
    case DeclineReason::notDoing: return QStringLiteral("Good idea, not doing it");
    case DeclineReason::alreadyBuilt: return QStringLiteral("Already built");
    }
    return {};
}

QString tag(DeclineReason reason)
{
    switch (reason) {
    case DeclineReason::disagree: return QStringLiteral("Disagreed");
    case DeclineReason::notDoing: return QStringLiteral("Not doing");
    case DeclineReason::alreadyBuilt: return QStringLiteral("Already built");
    }
    return {};
}

QString explanation(DeclineReason reason)
{
    switch (reason) {
    case DeclineReason::disagree: return QStringLiteral("This is wrong for the product.");
    case DeclineReason::notDoing: return QStringLiteral("It's sensible, but it won't be built.");
    case DeclineReason::alreadyBuilt:
        // Only alreadyBuilt says the declined idea becomes part of what the product is known to
        // have.
        return QStringLiteral("The product already does this. It'll be added to what Tessaryn knows exists.");
    }
    return {};
}

// Arguments are taken by value and moved into place. A caller passing temporaries pays for no
// copies, and one passing lvalues pays for one copy each.
Recommendation Recommendation::make(QUuid id, QUuid productID, std::optional<QUuid> runID, QString title,
                                    RecommendationKind kind, RecommendationHorizon horizon,
                                    RecommendationOrigin origin, bool isSpeculative, QString goalLink,
                                    QString problem, QString proposedChange, QList<QUuid> evidenceIDs,
                                    RatingLevel userImpact, RatingLevel confidence, RatingLevel effort,
                                    RecommendationStatus status, Date createdAt)
{
    // r starts from the member defaults. The assignments below overwrite exactly the fields up to
    // createdAt, so the fields from ownerRank on stay absent and hasNewEvidence stays false.
    Recommendation r;
    r.id = id;
    r.productID = productID;
    r.runID = runID;
    r.title = std::move(title);
    r.kind = kind;
    r.horizon = horizon;
    r.origin = origin;
    r.isSpeculative = isSpeculative;
    r.goalLink = std::move(goalLink);
    r.problem = std::move(problem);
    r.proposedChange = std::move(proposedChange);
    r.evidenceIDs = std::move(evidenceIDs);
    r.userImpact = userImpact;
    r.confidence = confidence;
    r.effort = effort;
    r.status = status;
    r.createdAt = createdAt;
    return r;
}

} // namespace QSCore
