/*
 * Checks Recommendation: the display texts of its enums and the exact JSON keys that a new record
 * and a fully filled record write. It also covers what decoding refuses or tolerates, and which
 * adjustments and status moves each state allows. A sample with fixed ids and time is the base
 * that every test changes.
 */
#include "domain/recommendation.h"
#include "core/uuid.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Fixed ids and a fractional timestamp make the encoded form stable and check that sub-second time
// survives a round trip. The record starts as proposed.
Recommendation sample()
{
    return Recommendation::make(*parseUuid(u"11111111-1111-1111-1111-111111111111"),
                                *parseUuid(u"22222222-2222-2222-2222-222222222222"), std::nullopt,
                                QStringLiteral("Shorter sign-up"), RecommendationKind::fixFriction,
                                RecommendationHorizon::quickWin, RecommendationOrigin::userVoice, false,
                                QStringLiteral("More people finish"), QStringLiteral("Sign-up takes long"),
                                QStringLiteral("Drop two fields"), {}, RatingLevel::high, RatingLevel::medium,
                                RatingLevel::low, RecommendationStatus::proposed, Date{757382400.123456});
}

// Encodes and parses back to a JSON object so tests can count and inspect keys.
QJsonObject object(const Recommendation& r)
{
    return QJsonDocument::fromJson(Json::encode(r)).object();
}

} // namespace

TEST(Recommendation, EnumerationTexts)
{
    struct Row {
        QString text;
        QString expected;
    };
    // fitLabel and riskLabel word a RatingLevel differently from displayName. DeclineReason has
    // separate display name, tag and explanation texts.
    const Row rows[] = {
        {displayName(RecommendationKind::improveJourney), "Improve a journey"},
        {displayName(RecommendationKind::listingPositioning), "Listing and positioning"},
        {displayName(RecommendationKind::simplifyRetire), "Simplify or retire"},
        {displayName(RecommendationHorizon::biggerBet), "Bigger bet"},
        {displayName(RecommendationOrigin::goalLedResearch), "Goal-led"},
        {displayName(RecommendationOrigin::ownerIdea), "Your idea"},
        {displayName(RecommendationOrigin::growthResearch), "Growth"},
        {displayName(RatingLevel::medium), "Medium"},
        {fitLabel(RatingLevel::low), "Weak fit"},
        {fitLabel(RatingLevel::high), "Strong fit"},
        {riskLabel(RatingLevel::medium), "Medium risk"},
        {displayName(DeclineReason::notDoing), "Good idea, not doing it"},
        {tag(DeclineReason::disagree), "Disagreed"},
        {explanation(DeclineReason::alreadyBuilt),
         "The product already does this. It'll be added to what Tessaryn knows exists."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, row.expected);
    // There are eight kinds, growthResearch is the last origin, and stored status texts match only
    // in their exact case.
    EXPECT_EQ(allCases<RecommendationKind>.size(), 8u);
    EXPECT_EQ(allCases<RecommendationOrigin>.back(), RecommendationOrigin::growthResearch);
    EXPECT_EQ(Json::enumFromText<RecommendationStatus>(u"parked"), RecommendationStatus::parked);
    EXPECT_FALSE(Json::enumFromText<RecommendationStatus>(u"Parked"));
}

TEST(Recommendation, NewRecommendationWritesExactlyTheRequiredKeys)
{
    const Recommendation r = sample();
    EXPECT_FALSE(r.hasNewEvidence);
    // A new record writes 17 keys. hasNewEvidence is present even when false, while unset optional
    // fields such as runID are left out.
    const QStringList keys = object(r).keys();
    EXPECT_EQ(keys.size(), 17);
    EXPECT_TRUE(keys.contains(QStringLiteral("hasNewEvidence")));
    EXPECT_FALSE(keys.contains(QStringLiteral("runID")));
    EXPECT_EQ(Json::decode<Recommendation>(Json::encode(r)), r);
}

TEST(Recommendation, EveryFieldRoundTrips)
{
    Recommendation r = sample();
    r.runID = newUuid();
    r.evidenceIDs = {newUuid(), newUuid()};
    r.ownerRank = -3;
    r.parkedPriority = RatingLevel::high;
    r.parkedNote = QStringLiteral("later");
    r.parkedAt = Date{1};
    r.hasNewEvidence = true;
    r.briefLineageID = newUuid();
    r.ownerIdea = QString();
    r.ideaFit = RatingLevel::low;
    r.ideaRisk = RatingLevel::high;
    r.ideaAssessment = QStringLiteral("fine");
    r.ideaRisks = QList<QString>{};
    r.declineReason = DeclineReason::alreadyBuilt;
    r.declineNote = QStringLiteral("n");
    r.declinedAt = Date{2};
    r.growthChannel = GrowthChannel::paidAds;
    r.cheapestTest = QStringLiteral("t");
    r.howToMeasure = QStringLiteral("m");
    r.improvesCapability = QStringLiteral("c");
    r.possiblyBuilt = QStringLiteral("p");
    r.ownerContext = QStringLiteral("ctx");
    r.originalSuggestion = QStringLiteral("o");
    r.adjustedAt = Date{3};
    // The 24 assignments above add 22 keys, since evidenceIDs and hasNewEvidence were already
    // written, so 17 + 22 = 39. That count includes ownerIdea and ideaRisks, so a present but
    // empty value is still written. growthChannel is stored under its enum name.
    EXPECT_EQ(object(r).size(), 39);
    EXPECT_EQ(object(r).value(QStringLiteral("growthChannel")).toString(), QStringLiteral("paidAds"));
    EXPECT_EQ(Json::decode<Recommendation>(Json::encode(r)), r);

    // Absent and empty risks are different recommendations.
    Recommendation without = r;
    without.ideaRisks.reset();
    EXPECT_NE(without, r);
}

TEST(Recommendation, ReadingRefusesMissingKeysAndUnknownTexts)
{
    const QJsonObject good = object(sample());
    EXPECT_NO_THROW(Json::decode<Recommendation>(QJsonDocument(good).toJson()));
    // Each of these keys is required, so removing any one makes decoding throw DecodeError.
    for (const char* key : {"hasNewEvidence", "id", "evidenceIDs", "createdAt", "status"}) {
        QJsonObject bad = good;
        bad.remove(QLatin1StringView(key));
        EXPECT_THROW(Json::decode<Recommendation>(QJsonDocument(bad).toJson()), Json::DecodeError) << key;
    }
    struct Bad {
        const char* key;
        const char* value;
    };
    // An unknown or wrongly cased enum text throws as well, whether the field is required like
    // kind or optional like growthChannel.
    for (const Bad& bad : {Bad{"kind", "growthHack"}, Bad{"userImpact", "High"}, Bad{"declineReason", "nope"},
                           Bad{"growthChannel", "tv"}}) {
        QJsonObject changed = good;
        changed.insert(QLatin1StringView(bad.key), QLatin1StringView(bad.value));
        EXPECT_THROW(Json::decode<Recommendation>(QJsonDocument(changed).toJson()), Json::DecodeError) << bad.key;
    }
    // A null value reads as an absent optional field and an unknown key is ignored, so the result
    // equals the sample.
    QJsonObject nulls = good;
    nulls.insert(QStringLiteral("ownerRank"), QJsonValue::Null);
    nulls.insert(QStringLiteral("unknown"), 5);
    EXPECT_EQ(Json::decode<Recommendation>(QJsonDocument(nulls).toJson()), sample());
}

TEST(Recommendation, MovesAndAdjustments)
{
    struct Case {
        RecommendationStatus status;
        bool hasBrief;
        bool canAdjust;
        bool canMoveToProposed;
        bool canMoveToAccepted;
    };
    // In both rows with a brief, adjusting and both moves are refused. Without a brief, proposed
    // and parked records can be adjusted but a declined one cannot. A proposed record cannot move
    // to proposed, its own status, while declined and parked records can move to either status
    // tested.
    const Case cases[] = {
        {RecommendationStatus::proposed, false, true, false, true},
        {RecommendationStatus::declined, false, false, true, true},
        {RecommendationStatus::parked, false, true, true, true},
        {RecommendationStatus::accepted, true, false, false, false},
        {RecommendationStatus::proposed, true, false, false, false},
    };
    for (const Case& c : cases) {
        Recommendation r = sample();
        r.status = c.status;
        if (c.hasBrief)
            r.briefLineageID = newUuid();
        EXPECT_EQ(r.hasBrief(), c.hasBrief);
        EXPECT_EQ(r.canAdjust(), c.canAdjust);
        EXPECT_EQ(r.canMove(RecommendationStatus::proposed), c.canMoveToProposed);
        EXPECT_EQ(r.canMove(RecommendationStatus::accepted), c.canMoveToAccepted);
    }
}
