/*
 * Tests JourneyRotation::next, which picks the next journey and surface pair to review from
 * earlier ExperienceReviews. Never-reviewed pairs come first, then the pair whose latest review is
 * oldest. Ties go to the earlier journey, then the earlier surface. Also checks that
 * ExperienceFinding::make clamps its coordinates while JSON decoding keeps them, and the optional
 * and required keys of ExperienceReview.
 */
#include "domain/journey_rotation.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace QSCore;

namespace {

const QUuid S = *parseUuid(u"5A5A5A5A-0000-0000-0000-000000000001");
const QUuid T = *parseUuid(u"5A5A5A5A-0000-0000-0000-000000000002");
const QString A = QStringLiteral("Sign up");
const QString B = QStringLiteral("Share a note");

ExperienceReview review(const QString& journey, const QUuid& surface, double createdAt)
{
    // Only the surface, journey and creation date matter to the rotation, so the other fields are
    // left empty.
    return {newUuid(), newUuid(), surface, std::nullopt, journey, {}, {}, {}, {}, Date{createdAt}};
}

} // namespace

TEST(JourneyRotation, Next)
{
    using JourneyRotation::Pick;
    struct Case {
        const char* name;
        QList<QString> journeys;
        QList<QUuid> surfaces;
        QList<ExperienceReview> reviews;
        std::optional<Pick> expected;
    };
    // "only the latest review counts" traced: A's latest review is at 300 and B's at 200, so B is
    // picked, although A also has a review at 10. A journey differing only in case counts as
    // unreviewed, and reviews on surfaces not listed are ignored. No journeys falls back to
    // fallbackJourney, and no surfaces gives nullopt.
    const Case cases[] = {
        {"no reviews: first pair", {A, B}, {S, T}, {}, Pick{A, S}},
        {"unreviewed pair first", {A, B}, {S}, {review(A, S, 100)}, Pick{B, S}},
        {"older latest review first", {A, B}, {S}, {review(A, S, 100), review(B, S, 50)}, Pick{B, S}},
        {"only the latest review counts", {A, B}, {S}, {review(A, S, 10), review(A, S, 300), review(B, S, 200)},
         Pick{B, S}},
        {"equal dates: first visited", {A, B}, {S, T},
         {review(A, S, 5), review(A, T, 5), review(B, S, 5), review(B, T, 5)}, Pick{A, S}},
        {"equal dates: earlier surface", {A}, {S, T}, {review(A, S, 9), review(A, T, 9)}, Pick{A, S}},
        {"case of the journey counts", {A}, {S}, {review(A.toUpper(), S, 9)}, Pick{A, S}},
        {"other surfaces ignored", {A, B}, {T}, {review(B, S, 1)}, Pick{A, T}},
        {"no journeys: the fallback", {}, {S}, {}, Pick{JourneyRotation::fallbackJourney, S}},
        {"no surfaces: nothing", {A}, {}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JourneyRotation::next(c.journeys, c.surfaces, c.reviews), c.expected) << c.name;
}

TEST(ExperienceReview, FindingsClampWhenMadeButNotWhenRead)
{
    const ExperienceFinding made = ExperienceFinding::make(newUuid(), QStringLiteral("t"), QStringLiteral("d"),
                                                           QStringLiteral("s"), ExperienceSeverity::severe, newUuid(),
                                                           -0.2, 1.7);
    // make clamps into 0 to 1: -0.2 becomes 0 and 1.7 becomes 1.
    EXPECT_EQ(made.x, 0.0);
    EXPECT_EQ(made.y, 1.0);
    // A NaN coordinate becomes 0.
    EXPECT_EQ(ExperienceFinding::make({}, {}, {}, {}, ExperienceSeverity::minor, {}, std::nan(""), 0.5).x, 0.0);
    QJsonObject object = jsonObject(made);
    object.insert("x", -0.2);
    object.insert("y", 1.7);
    // Decoding does not clamp, so the same out-of-range values read back unchanged.
    const ExperienceFinding read = fromObject<ExperienceFinding>(object);
    EXPECT_EQ(read.x, -0.2);
    EXPECT_EQ(read.y, 1.7);
    EXPECT_THROW(fromObject<ExperienceFinding>(with(object, "severity", "Severe")), Json::DecodeError);
    EXPECT_EQ(displayName(ExperienceSeverity::moderate), QStringLiteral("Moderate"));

    ExperienceReview r = review(A, S, 12);
    r.findings = {made};
    r.screenIDs = {made.screenID};
    // runID is left out while it is nullopt, and it round-trips once set. coverageNote is
    // required.
    EXPECT_FALSE(jsonObject(r).contains("runID"));
    EXPECT_EQ(Json::decode<ExperienceReview>(Json::encode(r)), r);
    r.runID = newUuid();
    EXPECT_EQ(Json::decode<ExperienceReview>(Json::encode(r)), r);
    EXPECT_THROW(fromObject<ExperienceReview>(without(jsonObject(r), "coverageNote")), Json::DecodeError);
}
