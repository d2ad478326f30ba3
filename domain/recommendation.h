/*
 * Declares a recommendation, its classification enums, their display functions and the JSON text
 * of each enum value. Recommendation holds the core proposal that make sets, followed by groups of
 * optional fields for ranking, parking, brief linkage, the owner's idea assessment, decline
 * details, growth testing and adjustment. The inline predicates work out what may be edited from
 * briefLineageID, adjustedAt and status alone. The fields function passes every member to the JSON
 * codec under its own name.
 */
#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "domain/growth_channel.h"
#include "core/json_codec.h"
#include "domain/rating_level.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <array>
#include <optional>
#include <utility>

namespace QSCore {

// What sort of change a recommendation proposes.
enum class RecommendationKind {
    // Each value needs a case in displayName and a pair in the EnumText table below, whose texts
    // match these names exactly.
    expandScope,
    newCapability,
    improveJourney,
    fixFriction,
    userSupport,
    listingPositioning,
    simplifyRetire,
    growth,
};

// How far off the change is.
enum class RecommendationHorizon { quickWin, nextRelease, biggerBet };

// What produced the recommendation.
enum class RecommendationOrigin { goalLedResearch, userVoice, experienceReview, marketChange, ownerIdea, growthResearch };

// The owner's decision.
enum class RecommendationStatus { proposed, accepted, parked, declined };

// Why the owner declined a recommendation.
enum class DeclineReason { disagree, notDoing, alreadyBuilt };

// Each function returns empty text for a value outside its enum.
QString displayName(RecommendationKind kind);
QString displayName(RecommendationHorizon horizon);
QString displayName(RecommendationOrigin origin);
QString displayName(DeclineReason reason);
// tag is the short marker for a declined item, and explanation is the sentence that describes the
// choice.
QString tag(DeclineReason reason);
QString explanation(DeclineReason reason);

} // namespace QSCore

// The `using T` alias keeps these tables short; the pairs follow the declaration order.
template <>
struct QSCore::Json::EnumText<QSCore::RecommendationKind> {
    using T = QSCore::RecommendationKind;
    static constexpr std::pair<T, const char*> items[] = {
        {T::expandScope, "expandScope"},
        {T::newCapability, "newCapability"},
        {T::improveJourney, "improveJourney"},
        {T::fixFriction, "fixFriction"},
        {T::userSupport, "userSupport"},
        {T::listingPositioning, "listingPositioning"},
        {T::simplifyRetire, "simplifyRetire"},
        {T::growth, "growth"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::RecommendationHorizon> {
    using T = QSCore::RecommendationHorizon;
    static constexpr std::pair<T, const char*> items[] = {
        {T::quickWin, "quickWin"},
        {T::nextRelease, "nextRelease"},
        {T::biggerBet, "biggerBet"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::RecommendationOrigin> {
    using T = QSCore::RecommendationOrigin;
    static constexpr std::pair<T, const char*> items[] = {
        {T::goalLedResearch, "goalLedResearch"},
        {T::userVoice, "userVoice"},
        {T::experienceReview, "experienceReview"},
        {T::marketChange, "marketChange"},
        {T::ownerIdea, "ownerIdea"},
        {T::growthResearch, "growthResearch"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::RecommendationStatus> {
    using T = QSCore::RecommendationStatus;
    // Pairs each status with the JSON text that spells its name.
    static constexpr std::pair<T, const char*> items[] = {
        {T::proposed, "proposed"},
        {T::accepted, "accepted"},
        {T::parked, "parked"},
        {T::declined, "declined"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::DeclineReason> {
    using T = QSCore::DeclineReason;
    static constexpr std::pair<T, const char*> items[] = {
        {T::disagree, "disagree"},
        {T::notDoing, "notDoing"},
        {T::alreadyBuilt, "alreadyBuilt"},
    };
};

namespace QSCore {

// One proposed change to a product, with the owner's decision on it.
struct Recommendation {
    QUuid id;
    QUuid productID;
    // runID is optional, and make stores it exactly as given.
    std::optional<QUuid> runID;
    QString title;
    // These defaults are the first enumerators, and make overwrites all of them.
    RecommendationKind kind = RecommendationKind::expandScope;
    RecommendationHorizon horizon = RecommendationHorizon::quickWin;
    RecommendationOrigin origin = RecommendationOrigin::goalLedResearch;
    bool isSpeculative = false;
    QString goalLink;
    QString problem;
    QString proposedChange;
    QList<QUuid> evidenceIDs;
    // The three ratings share the low-medium-high scale and default to low.
    RatingLevel userImpact = RatingLevel::low;
    RatingLevel confidence = RatingLevel::low;
    RatingLevel effort = RatingLevel::low;
    RecommendationStatus status = RecommendationStatus::proposed;
    Date createdAt;
    // From here on, every field is left absent or false by make.
    std::optional<qint64> ownerRank;
    // parkedPriority, parkedNote and parkedAt hold the details of parking.
    std::optional<RatingLevel> parkedPriority;
    std::optional<QString> parkedNote;
    std::optional<Date> parkedAt;
    bool hasNewEvidence = false;
    // Whether this is set decides hasBrief. Once it is set, both canAdjust and canMove return
    // false.
    std::optional<QUuid> briefLineageID;
    // ownerIdea through ideaRisks hold the assessment of an idea the owner put forward.
    std::optional<QString> ownerIdea;
    std::optional<RatingLevel> ideaFit;
    std::optional<RatingLevel> ideaRisk;
    std::optional<QString> ideaAssessment;
    std::optional<QList<QString>> ideaRisks;
    // declineReason, declineNote and declinedAt record a decline.
    std::optional<DeclineReason> declineReason;
    std::optional<QString> declineNote;
    std::optional<Date> declinedAt;
    // growthChannel, cheapestTest and howToMeasure describe a growth experiment.
    std::optional<GrowthChannel> growthChannel;
    std::optional<QString> cheapestTest;
    std::optional<QString> howToMeasure;
    std::optional<QString> improvesCapability;
    std::optional<QString> possiblyBuilt;
    std::optional<QString> ownerContext;
    std::optional<QString> originalSuggestion;
    // Whether this is set is all that isAdjusted tests.
    std::optional<Date> adjustedAt;

    // A new recommendation: every optional field from `ownerRank` on absent,
    // no new evidence.
    static Recommendation make(QUuid id, QUuid productID, std::optional<QUuid> runID, QString title,
                               RecommendationKind kind, RecommendationHorizon horizon, RecommendationOrigin origin,
                               bool isSpeculative, QString goalLink, QString problem, QString proposedChange,
                               QList<QUuid> evidenceIDs, RatingLevel userImpact, RatingLevel confidence,
                               RatingLevel effort, RecommendationStatus status, Date createdAt);

    bool hasBrief() const { return briefLineageID.has_value(); }
    bool isAdjusted() const { return adjustedAt.has_value(); }
    // Once a brief took it in, or once it was declined, it is no longer adjusted.
    bool canAdjust() const { return !hasBrief() && status != RecommendationStatus::declined; }
    // With no brief, a proposed item gives canMove(parked) true and canMove(proposed) false.
    // Unlike canAdjust, this lets a declined item move.
    bool canMove(RecommendationStatus target) const { return target != status && !hasBrief(); }

    // The defaulted comparison covers every member, including the optional fields.
    bool operator==(const Recommendation&) const = default;
    static constexpr const char* jsonName = "Recommendation";
    // Every member is passed to `f` once, in declaration order, under its own name.
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("runID", r.runID);
        f("title", r.title);
        f("kind", r.kind);
        f("horizon", r.horizon);
        f("origin", r.origin);
        f("isSpeculative", r.isSpeculative);
        f("goalLink", r.goalLink);
        f("problem", r.problem);
        f("proposedChange", r.proposedChange);
        f("evidenceIDs", r.evidenceIDs);
        f("userImpact", r.userImpact);
        f("confidence", r.confidence);
        f("effort", r.effort);
        f("status", r.status);
        f("createdAt", r.createdAt);
        f("ownerRank", r.ownerRank);
        f("parkedPriority", r.parkedPriority);
        f("parkedNote", r.parkedNote);
        f("parkedAt", r.parkedAt);
        f("hasNewEvidence", r.hasNewEvidence);
        f("briefLineageID", r.briefLineageID);
        f("ownerIdea", r.ownerIdea);
        f("ideaFit", r.ideaFit);
        f("ideaRisk", r.ideaRisk);
        f("ideaAssessment", r.ideaAssessment);
        f("ideaRisks", r.ideaRisks);
        f("declineReason", r.declineReason);
        f("declineNote", r.declineNote);
        f("declinedAt", r.declinedAt);
        f("growthChannel", r.growthChannel);
        f("cheapestTest", r.cheapestTest);
        f("howToMeasure", r.howToMeasure);
        f("improvesCapability", r.improvesCapability);
        f("possiblyBuilt", r.possiblyBuilt);
        f("ownerContext", r.ownerContext);
        f("originalSuggestion", r.originalSuggestion);
        f("adjustedAt", r.adjustedAt);
    }
};

} // namespace QSCore
