/*
 * Exercises OutcomeMeasure, which judges a shipped roadmap item by comparing the reviews from the
 * 28 days before its shipping instant with those from the 28 days after. It also covers its
 * applying step, which folds a metric trend into a finished outcome. Helpers place reviews at
 * fixed offsets from one shipping time, so each test controls which window a review lands in, how
 * many carry the targeted theme and what they rate. measure returns nothing until the after window
 * has ended. After that it returns a verdict, a summary sentence, and the counts, ratings and
 * problem shares behind them.
 */
#include "domain/outcome_measure.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"
#include "tests/support/test_dates.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Fixed identifiers, so reviews built in separate calls share a product, surface or theme, and the
// outcome's product can be compared by value.
const QUuid product = QUuid(QStringLiteral("{0A000000-0000-4000-8000-000000000001}"));
const QUuid surfaceA = QUuid(QStringLiteral("{0A000000-0000-4000-8000-00000000000A}"));
const QUuid surfaceB = QUuid(QStringLiteral("{0A000000-0000-4000-8000-00000000000B}"));
const QUuid theme = QUuid(QStringLiteral("{0A000000-0000-4000-8000-0000000000F1}"));
const QUuid otherTheme = QUuid(QStringLiteral("{0A000000-0000-4000-8000-0000000000F2}"));

// Offsets in seconds, the unit Date::addingSeconds takes.
constexpr double hour = 3'600;
constexpr double day = 86'400;

const Date shipped = at("2025-06-15T12:00:00Z");

// The identifier is fixed, so every call yields the same lineage; passing nullopt gives a shipped
// item with no shipping time.
RoadmapItem shippedItem(std::optional<Date> shippedAt = shipped)
{
    return {QUuid(QStringLiteral("{0A000000-0000-4000-8000-0000000000AA}")), product, WorkStage::shipped, std::nullopt,
            shippedAt, std::nullopt};
}

// Only the time, rating, theme, surface and product vary between tests; every other field is the
// same for each review.
UserVoiceItem review(Date reviewedAt, std::optional<qint64> rating = std::nullopt,
                     std::optional<QUuid> themeID = std::nullopt, QUuid surfaceID = surfaceA, QUuid productID = product)
{
    return {newUuid(), productID,    surfaceID,    ReviewSource::appStoreFeed, QStringLiteral("r"), rating, QString(),
            QStringLiteral("text"),  reviewedAt,   std::nullopt,               std::nullopt,        themeID, std::nullopt};
}

// `count` reviews an hour apart from `start`; the first `inTheme` belong to
// the targeted theme, the rest to another; ratings cycle through `ratings`.
QList<UserVoiceItem> window(Date start, int count, int inTheme, const QList<qint64>& ratings)
{
    QList<UserVoiceItem> reviews;
    for (int i = 0; i < count; ++i) {
        // An empty ratings list leaves every review unrated, so that window has no average rating.
        const std::optional<qint64> rating =
            ratings.isEmpty() ? std::nullopt : std::optional(ratings[i % ratings.size()]);
        reviews.append(review(start.addingSeconds(i * hour), rating, i < inTheme ? theme : otherTheme));
    }
    return reviews;
}

struct Side {
    int count;
    int inTheme;
    QList<qint64> ratings;
};

// Review i of the before side sits at 27 days minus i hours before shipping, and review i of the
// after side at i + 1 hours after it. Up to 648 reviews fit on the before side and 671 on the
// after side without leaving their windows, far more than any case uses, so reviewsBefore and
// reviewsAfter equal the side counts.
QList<UserVoiceItem> reviewsAround(const Side& before, const Side& after)
{
    return window(shipped.addingSeconds(-27 * day), before.count, before.inTheme, before.ratings) +
           window(shipped.addingSeconds(hour), after.count, after.inTheme, after.ratings);
}

// Forty days on, so the after window has closed and measure returns an outcome.
const Date measuredNow = shipped.addingSeconds(40 * day);

} // namespace

TEST(OutcomeMeasure, JudgesThemesFirstThenRatings)
{
    // The cases also pin the wording: shares are rounded to whole percent, so 1 of 8 prints as
    // 13%. When no review on either side carries the theme, the share sentence is dropped even
    // though both shares read 0. With no theme and no ratings the summary is empty. qint64 max
    // becomes 2^63 as a double and is printed in full.
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    // The rules these cases pin: fewer than five reviews on either side gives notEnoughData, and
    // ratings are still reported while shares are not. A share move of 10 points decides the
    // verdict whatever the rating does. Moves of 4 or 6 points leave it to the rating, where a
    // rise of 0.2 is improved and 0.08 is no change, and a fall of 0.2 or 0.5 is worse.
    const struct Case {
        const char* name;
        Side before, after;
        bool themes; // whether the work targeted a theme
        OutcomeVerdict verdict;
        const char* summary;
        std::optional<double> ratingBefore, ratingAfter, shareBefore, shareAfter;
    } cases[] = {
        {"too few before", {4, 0, {4}}, {10, 0, {5}}, true, OutcomeVerdict::notEnoughData,
         "There were 4 reviews in the four weeks before and 10 after, which is too few to judge.", 4.0, 5.0,
         std::nullopt, std::nullopt},
        {"too few after, no ratings", {9, 3, {}}, {4, 0, {}}, true, OutcomeVerdict::notEnoughData,
         "There were 9 reviews in the four weeks before and 4 after, which is too few to judge.", std::nullopt,
         std::nullopt, std::nullopt, std::nullopt},
        {"themes decide over a falling rating", {10, 4, {4}}, {10, 1, {3, 4}}, true, OutcomeVerdict::improved,
         "The problems this work targeted went from 40% of reviews to 10%. Average rating went from 4.0 to 3.5.", 4.0,
         3.5, 0.4, 0.1},
        {"small share move, rating up 0.2", {10, 2, {4}}, {25, 6, {4, 4, 4, 4, 5}}, true, OutcomeVerdict::improved,
         "The problems this work targeted went from 20% of reviews to 24%. Average rating went from 4.0 to 4.2.", 4.0,
         4.2, 0.2, 0.24},
        {"small share move, rating up less", {10, 2, {4}}, {25, 6, {4, 4, 4, 4, 4, 4, 4, 4, 4, 5}}, true,
         OutcomeVerdict::noChange,
         "The problems this work targeted went from 20% of reviews to 24%. Average rating went from 4.0 to 4.1.", 4.0,
         4.08, 0.2, 0.24},
        {"problems appear", {10, 0, {}}, {10, 1, {}}, true, OutcomeVerdict::worse,
         "The problems this work targeted went from 0% of reviews to 10%.", std::nullopt, std::nullopt, 0.0, 0.1},
        {"problems vanish", {10, 1, {}}, {10, 0, {}}, true, OutcomeVerdict::improved,
         "The problems this work targeted went from 10% of reviews to 0%.", std::nullopt, std::nullopt, 0.1, 0.0},
        {"half a percent rounds up", {8, 1, {}}, {8, 0, {}}, true, OutcomeVerdict::improved,
         "The problems this work targeted went from 13% of reviews to 0%.", std::nullopt, std::nullopt, 0.125, 0.0},
        {"shares between the bounds, ratings decide", {10, 4, {4}}, {50, 17, {3, 4}}, true, OutcomeVerdict::worse,
         "The problems this work targeted went from 40% of reviews to 34%. Average rating went from 4.0 to 3.5.", 4.0,
         3.5, 0.4, 0.34},
        {"themes given, none met", {10, 0, {4}}, {10, 0, {4}}, true, OutcomeVerdict::noChange,
         "Average rating went from 4.0 to 4.0.", 4.0, 4.0, 0.0, 0.0},
        {"rating down 0.2", {5, 0, {4}}, {5, 0, {4, 4, 4, 4, 3}}, false, OutcomeVerdict::worse,
         "Average rating went from 4.0 to 3.8.", 4.0, 3.8, std::nullopt, std::nullopt},
        {"ratings far out of range", {5, 0, {max}}, {5, 0, {max}}, false, OutcomeVerdict::noChange,
         "Average rating went from 9223372036854775808.0 to 9223372036854775808.0.", 0x1p63, 0x1p63, std::nullopt,
         std::nullopt},
        {"nothing to judge by", {5, 5, {}}, {6, 6, {}}, false, OutcomeVerdict::noChange, "", std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty theme set means the work targeted no theme, so both problem shares stay empty.
        const QSet<QUuid> themes = c.themes ? QSet<QUuid>{theme} : QSet<QUuid>{};
        // No surface is given, so reviews from every surface of the product count.
        const std::optional<WorkOutcome> outcome =
            OutcomeMeasure::measure(shippedItem(), std::nullopt, reviewsAround(c.before, c.after), themes, measuredNow);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->verdict, c.verdict);
        EXPECT_EQ(outcome->summary, QString::fromUtf8(c.summary));
        // Every generated review lands inside its window, so the counts equal the sides exactly.
        EXPECT_EQ(outcome->reviewsBefore, c.before.count);
        EXPECT_EQ(outcome->reviewsAfter, c.after.count);
        EXPECT_EQ(outcome->ratingBefore, c.ratingBefore);
        EXPECT_EQ(outcome->ratingAfter, c.ratingAfter);
        EXPECT_EQ(outcome->problemShareBefore, c.shareBefore);
        EXPECT_EQ(outcome->problemShareAfter, c.shareAfter);
        EXPECT_EQ(outcome->lineageID, shippedItem().lineageID);
        EXPECT_EQ(outcome->productID, product);
        EXPECT_EQ(outcome->measuredAt, measuredNow);
    }
}

TEST(OutcomeMeasure, RatingsAreWrittenAsPrintfWritesOneDecimal)
{
    // Each window holds one review per rating: the mean is written with "%.1f",
    // so an exact half goes to the even digit and a mean just under or over a
    // half (4.35 and 3.45 are not exact in binary) goes the way it lies.
    const auto ratings = [](std::initializer_list<std::pair<int, qint64>> runs) {
        // Expands count and stars runs into one flat list; for example, thirteen 4s then seven 5s
        // give a mean of 87 / 20 = 4.35.
        QList<qint64> list;
        for (const auto& [count, stars] : runs)
            list.append(QList<qint64>(count, stars));
        return list;
    };
    const struct Case {
        QList<qint64> ratings;
        const char* written;
    } cases[] = {
        {ratings({{3, 4}, {1, 5}, {3, 4}, {1, 5}}), "4.2"}, // 4.25
        {ratings({{3, 1}, {1, 2}, {3, 1}, {1, 2}}), "1.2"}, // 1.25
        {ratings({{3, 0}, {1, 1}, {3, 0}, {1, 1}}), "0.2"}, // 0.25
        {ratings({{1, 0}, {3, 1}, {1, 0}, {3, 1}}), "0.8"}, // 0.75
        {ratings({{13, 4}, {7, 5}}), "4.3"},                // 4.35, a little under
        {ratings({{17, 4}, {3, 5}}), "4.2"},                // 4.15, a little over
        {ratings({{11, 3}, {9, 4}}), "3.5"},                // 3.45, a little over
        {ratings({{19, 0}, {1, 1}}), "0.1"},                // 0.05, a little over
        {ratings({{3, 2}, {3, 3}}), "2.5"},
        {ratings({{5, 5}}), "5.0"},
        {ratings({{3, 0}, {1, -1}, {3, 0}, {1, -1}}), "-0.2"}, // -0.25
        {ratings({{39, 0}, {1, -1}}), "-0.0"},                 // -0.025
    };
    for (const Case& c : cases) {
        // Both windows get the same list, one review per rating, so both means match and the
        // summary repeats one number; no theme is targeted, so only the rating sentence is
        // written.
        const Side side{int(c.ratings.size()), 0, c.ratings};
        const std::optional<WorkOutcome> outcome =
            OutcomeMeasure::measure(shippedItem(), std::nullopt, reviewsAround(side, side), {}, measuredNow);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->summary, QStringLiteral("Average rating went from %1 to %1.").arg(QLatin1String(c.written)))
            << c.written;
    }
}

TEST(OutcomeMeasure, MeasurableOnlyOnceTheAfterWindowHasEnded)
{
    const QList<UserVoiceItem> reviews = reviewsAround({5, 0, {}}, {5, 0, {}});
    // An item with no shipping time cannot be measured.
    EXPECT_FALSE(OutcomeMeasure::measure(shippedItem(std::nullopt), std::nullopt, reviews, {}, measuredNow));
    RoadmapItem planned = shippedItem();
    planned.stage = WorkStage::planned;
    // The stage does not gate measuring: a planned item that has a shipping time is measured like
    // a shipped one.
    EXPECT_TRUE(OutcomeMeasure::measure(planned, std::nullopt, reviews, {}, measuredNow));
    // The after window ends exactly 28 × 86,400 seconds after shipping; a millisecond earlier is
    // still too soon, and that instant itself is measurable.
    EXPECT_FALSE(OutcomeMeasure::measure(shippedItem(), std::nullopt, reviews, {}, shipped.addingSeconds(27 * day)));
    EXPECT_FALSE(
        OutcomeMeasure::measure(shippedItem(), std::nullopt, reviews, {}, shipped.addingSeconds(28 * day - 0.001)));
    EXPECT_TRUE(OutcomeMeasure::measure(shippedItem(), std::nullopt, reviews, {}, shipped.addingSeconds(28 * day)));
}

// Which reviews fall in which window: the product and surface they belong
// to, and the half-open bounds of the windows.
TEST(OutcomeMeasure, WindowsAreHalfOpenAndKeepToTheProductAndSurface)
{
    const QUuid otherProduct = newUuid();
    const struct Case {
        const char* name;
        UserVoiceItem extra;
        std::optional<QUuid> surfaceID;
        qint64 before, after;
    } cases[] = {
        {"at shipping counts after", review(shipped), std::nullopt, 5, 6},
        {"just before shipping counts before", review(shipped.addingSeconds(-0.001)), std::nullopt, 6, 5},
        {"exactly 28 days before counts before", review(shipped.addingSeconds(-28 * day)), std::nullopt, 6, 5},
        {"earlier than that counts nowhere", review(shipped.addingSeconds(-28 * day - 0.001)), std::nullopt, 5, 5},
        {"exactly 28 days after counts nowhere", review(shipped.addingSeconds(28 * day)), std::nullopt, 5, 5},
        {"just inside the after window", review(shipped.addingSeconds(28 * day - 0.001)), std::nullopt, 5, 6},
        {"another product is ignored", review(shipped, 1, theme, surfaceA, otherProduct), std::nullopt, 5, 5},
        {"another surface counts without a surface", review(shipped, 1, theme, surfaceB), std::nullopt, 5, 6},
        {"another surface is ignored with a surface", review(shipped, 1, theme, surfaceB), surfaceA, 5, 5},
        {"the given surface counts", review(shipped, 1, theme, surfaceA), surfaceA, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five reviews sit on each side and one extra is added per case, so each expected count is
        // 5 or 6 depending on where the extra lands.
        QList<UserVoiceItem> reviews = reviewsAround({5, 0, {}}, {5, 0, {}});
        reviews.append(c.extra);
        const std::optional<WorkOutcome> outcome =
            OutcomeMeasure::measure(shippedItem(), c.surfaceID, reviews, {theme}, measuredNow);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->reviewsBefore, c.before);
        EXPECT_EQ(outcome->reviewsAfter, c.after);
    }
}

// The windows are 28 days of 86,400 seconds around the instant the work
// shipped: where the clocks change in between, they end an hour off the
// shipping time on the wall clock.
TEST(OutcomeMeasure, WindowsAcrossADaylightSavingChangeArePlainSeconds)
{
    const struct Case {
        const char* name;
        const char* shippedAt;
        const char* review;
        bool before, after;
    } cases[] = {
        // Berlin moves to summer time on 2025-03-30: four weeks after 12:00
        // winter time end at 13:00 summer time.
        {"spring, before the end", "2025-03-20T12:00:00+01:00", "2025-04-17T12:30:00+02:00", false, true},
        {"spring, at the end", "2025-03-20T12:00:00+01:00", "2025-04-17T13:00:00+02:00", false, false},
        // Berlin moves back to winter time on 2025-10-26: four weeks before
        // 12:00 winter time began at 13:00 summer time.
        {"autumn, before the start", "2025-11-10T12:00:00+01:00", "2025-10-13T12:30:00+02:00", false, false},
        {"autumn, at the start", "2025-11-10T12:00:00+01:00", "2025-10-13T13:00:00+02:00", true, false},
        // New York moves to summer time on 2025-03-09.
        {"New York, at shipping", "2025-03-01T09:00:00-05:00", "2025-03-01T09:00:00-05:00", false, true},
        {"New York, just before the end", "2025-03-01T09:00:00-05:00", "2025-03-29T09:59:59-04:00", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Date shippedAt = at(c.shippedAt);
        const RoadmapItem item = shippedItem(shippedAt);
        // The end in plain seconds, with no calendar arithmetic.
        const Date end = shippedAt.addingSeconds(28 * day);
        // Five reviews sit well inside each window, so the extra review alone decides whether a
        // count becomes 6.
        QList<UserVoiceItem> reviews = window(shippedAt.addingSeconds(-20 * day), 5, 0, {}) +
                                       window(shippedAt.addingSeconds(day), 5, 0, {});
        reviews.append(review(at(c.review)));
        // A millisecond short of the seconds-based end is still too soon, even though the wall
        // clock already shows a later hour.
        EXPECT_FALSE(OutcomeMeasure::measure(item, std::nullopt, reviews, {}, end.addingSeconds(-0.001)));
        const std::optional<WorkOutcome> outcome = OutcomeMeasure::measure(item, std::nullopt, reviews, {}, end);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->reviewsBefore, c.before ? 6 : 5);
        EXPECT_EQ(outcome->reviewsAfter, c.after ? 6 : 5);
    }
    // The spring window's end, seen on Berlin's clock.
    EXPECT_EQ(shippedItem(at("2025-03-20T12:00:00+01:00")).measurableAt(), at("2025-04-17T13:00:00+02:00"));
}

TEST(OutcomeMeasure, ApplyingAMetricTrend)
{
    // An undecided outcome with counts 2 and 3 and no ratings or shares; applying may change only
    // its verdict and summary.
    WorkOutcome tooFew{newUuid(),    product,      OutcomeVerdict::notEnoughData, QStringLiteral("Too few."), 2, 3,
                       std::nullopt, std::nullopt, std::nullopt,                  std::nullopt,                Date{9}};
    WorkOutcome improved = tooFew;
    improved.verdict = OutcomeVerdict::improved;
    improved.summary = QStringLiteral("Average rating went from 4.0 to 4.5.");
    const double inf = std::numeric_limits<double>::infinity();

    // In each MetricTrend the first number is the value after and the second the value before, as
    // the summaries show: 115 against 100 reads as went from 100 to 115.
    const struct Case {
        const char* name;
        std::optional<MetricTrend> trend;
        const WorkOutcome& outcome;
        OutcomeVerdict verdict;
        QString summary;
    } cases[] = {
        {"no trend", std::nullopt, tooFew, OutcomeVerdict::notEnoughData, QStringLiteral("Too few.")},
        {"prior 0", MetricTrend{MetricKind::firstDownloads, 50, 0}, tooFew, OutcomeVerdict::notEnoughData,
         QStringLiteral("Too few.")},
        {"up exactly 15%", MetricTrend{MetricKind::firstDownloads, 115, 100}, tooFew, OutcomeVerdict::improved,
         QStringLiteral("First-time downloads went from 100 to 115.")},
        {"down exactly 15%", MetricTrend{MetricKind::firstDownloads, 85, 100}, tooFew, OutcomeVerdict::worse,
         QStringLiteral("First-time downloads went from 100 to 85.")},
        {"up 10%", MetricTrend{MetricKind::searchClicks, 110, 100}, tooFew, OutcomeVerdict::noChange,
         QStringLiteral("Google search clicks went from 100 to 110.")},
        {"fractions cut off", MetricTrend{MetricKind::storePageViews, 20.9, 10.9}, tooFew, OutcomeVerdict::improved,
         QStringLiteral("Product page views went from 10 to 20.")},
        {"a decided verdict stays", MetricTrend{MetricKind::firstDownloads, 10, 100}, improved,
         OutcomeVerdict::improved,
         QStringLiteral("Average rating went from 4.0 to 4.5. First-time downloads went from 100 to 10.")},
        {"an infinite sum", MetricTrend{MetricKind::firstDownloads, inf, 100}, tooFew, OutcomeVerdict::notEnoughData,
         QStringLiteral("Too few.")},
        {"a sum past 64 bits", MetricTrend{MetricKind::firstDownloads, 100, 1e19}, tooFew,
         OutcomeVerdict::notEnoughData, QStringLiteral("Too few.")},
        {"a prior that is not a number",
         MetricTrend{MetricKind::firstDownloads, 100, std::numeric_limits<double>::quiet_NaN()}, tooFew,
         OutcomeVerdict::notEnoughData, QStringLiteral("Too few.")},
    };
    // The cases show these rules. A 15% change either way decides an undecided outcome. A 10%
    // change gives noChange but still replaces the summary with the metric sentence. Values are
    // cut to integers in the sentence, so 10.9 prints as 10. A decided verdict is kept, and the
    // metric sentence is appended after a space. A missing trend, a zero prior, an infinite value,
    // a NaN prior or a prior of 1e19 leaves the outcome untouched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkOutcome result = OutcomeMeasure::applying(c.trend, c.outcome);
        // Apart from verdict and summary, every field must come back exactly as it went in.
        WorkOutcome expected = c.outcome;
        expected.verdict = c.verdict;
        expected.summary = c.summary;
        EXPECT_EQ(result, expected);
    }
}

TEST(WorkOutcome, JsonFormAndVerdicts)
{
    // A full record with every optional figure present; measuredAt is a plain number and may carry
    // a fraction.
    checkJsonForm<WorkOutcome>(R"({"lineageID":"0A000000-0000-4000-8000-0000000000AA",
        "productID":"0A000000-0000-4000-8000-000000000001","verdict":"worse","summary":"",
        "reviewsBefore":5,"reviewsAfter":7,"ratingBefore":4.5,"ratingAfter":3,
        "problemShareBefore":0.25,"problemShareAfter":0.5,"measuredAt":772000000.5})",
                               {"ratingBefore", "ratingAfter", "problemShareBefore", "problemShareAfter"});
    // An unknown verdict name makes the whole record unreadable, even with the optional figures
    // left out.
    expectUnreadable<WorkOutcome>(R"({"lineageID":"0A000000-0000-4000-8000-0000000000AA",
        "productID":"0A000000-0000-4000-8000-000000000001","verdict":"better","summary":"",
        "reviewsBefore":5,"reviewsAfter":7,"measuredAt":1})");

    const WorkOutcome bare{newUuid(),    product,      OutcomeVerdict::noChange, QString(), 5, 5,
                           std::nullopt, std::nullopt, std::nullopt,             std::nullopt, Date{3}};
    // With every optional figure empty the record still round-trips.
    EXPECT_EQ(Json::decode<WorkOutcome>(Json::encode(bare)), bare);
    // A WorkOutcome is identified by its lineage.
    EXPECT_EQ(bare.id(), bare.lineageID);

    const QStringList names = {"Improved", "No clear change", "Got worse", "Not enough data"};
    // Display names follow allCases order (improved, no change, worse, not enough data), so adding
    // a case means updating both.
    ASSERT_EQ(allCases<OutcomeVerdict>.size(), 4u);
    for (std::size_t i = 0; i < allCases<OutcomeVerdict>.size(); ++i)
        EXPECT_EQ(displayName(allCases<OutcomeVerdict>[i]), names[qsizetype(i)]);
    EXPECT_EQ(Json::enumText(OutcomeVerdict::notEnoughData), QStringLiteral("notEnoughData"));
}
