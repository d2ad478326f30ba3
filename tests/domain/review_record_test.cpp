/*
 * Checks that review sources and growth channels parse only from their exact case-sensitive names
 * and have fixed display names. It also checks that ReviewRecord equality and hashing tell an
 * absent field from an empty one.
 */
#include "domain/growth_channel.h"
#include "domain/review_record.h"
#include "domain/review_source.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace QSCore;

TEST(ReviewSource, OnlyTheExactTextValuesNameASource)
{
    EXPECT_EQ(reviewSource(u"appStoreFeed"), ReviewSource::appStoreFeed);
    EXPECT_EQ(reviewSource(u"googlePlay"), ReviewSource::googlePlay);
    // A capital letter, all lower case, a trailing space and the empty string each give nullopt,
    // so parsing neither trims nor folds case.
    for (const char16_t* text : {u"GooglePlay", u"googleplay", u"googlePlay ", u""})
        EXPECT_EQ(reviewSource(text), std::nullopt);
    EXPECT_EQ(displayName(ReviewSource::appStoreFeed), "App Store (public)");
    EXPECT_EQ(displayName(ReviewSource::appStoreConnect), "App Store Connect");
    EXPECT_EQ(displayName(ReviewSource::googlePlay), "Google Play");
    ReviewSource read{};
    // The JSON reader is just as strict: a wrongly cased name throws Json::DecodeError.
    EXPECT_THROW(Json::read(QJsonValue("AppStoreFeed"), read), Json::DecodeError);
}

TEST(ReviewRecord, AbsentAndEmptyAreDifferentValues)
{
    const ReviewRecord review{"r1", 4, "", "Good", Date{100}, std::nullopt, "US"};
    ReviewRecord emptyVersion = review;
    // appVersion starts absent; setting it to a null QString gives a different value, so an
    // optional holding an empty string is not the same as no value.
    emptyVersion.appVersion = QString();
    ReviewRecord otherLocale = review;
    otherLocale.locale = "GB";
    EXPECT_NE(review, emptyVersion);
    EXPECT_NE(review, otherLocale);
    EXPECT_EQ(review.title, "");
    // review is listed twice and only that duplicate collapses, so the hash keeps apart the
    // records that equality keeps apart.
    const QSet<ReviewRecord> set{review, emptyVersion, otherLocale, review};
    EXPECT_EQ(set.size(), 3);
}

TEST(GrowthChannel, DisplayNamesInOrder)
{
    QStringList names;
    for (const GrowthChannel channel : allCases<GrowthChannel>)
        names.append(displayName(channel));
    // allCases fixes this order of eight channels, and the list comparison checks it.
    EXPECT_EQ(names, (QStringList{"App store search", "SEO and content", "Communities", "Launches", "Referrals",
                                  "Cross-promotion", "Partnerships", "Paid ads"}));
    EXPECT_EQ(growthChannel(u"paidAds"), GrowthChannel::paidAds);
    EXPECT_EQ(growthChannel(u"ads"), std::nullopt);
}
