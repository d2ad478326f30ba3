/*
 * Checks the exploration records: Exploration::make trims its draft, an EvidenceSource gives a web
 * URL only for certain links, and Exploration, EvidenceSource, ReviewQuote and MarketSegment come
 * back equal after a JSON round trip. Each test builds a value and inspects its JSON object
 * through the record_json helpers. It then removes a required key or changes an enum text, and
 * expects Json::DecodeError.
 */
#include "domain/exploration.h"
#include "domain/market_segment.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(Exploration, MadeFromATrimmedDraft)
{
    // The edges hold an em space, newlines and a tab. The inner double space of the niche must
    // survive, and a description that is only white space must become an empty QString.
    const NicheDraft draft{QStringLiteral("\u2003Health\n"), QStringLiteral("  sleep  tracking \n"),
                           QStringLiteral(" \n\t")};
    const QUuid product = newUuid();
    const Exploration made = Exploration::make(newUuid(), draft, {product}, true, Date{3});
    EXPECT_EQ(made.category, QStringLiteral("Health"));
    EXPECT_EQ(made.niche, QStringLiteral("sleep  tracking"));
    EXPECT_EQ(made.description, QString());
    EXPECT_EQ(made.productIDs, QList<QUuid>{product});
    // Seven keys are expected. isShared is required: decoding without it throws rather than
    // falling back to a default.
    EXPECT_EQ(jsonObject(made).size(), 7);
    EXPECT_EQ(Json::decode<Exploration>(Json::encode(made)), made);
    EXPECT_THROW(fromObject<Exploration>(without(jsonObject(made), "isShared")), Json::DecodeError);
}

TEST(Exploration, EvidenceSources)
{
    struct Case {
        const char* url;
        bool usable;
    };
    // Only http and https links with a host give a URL. The scheme's letter case does not matter,
    // and user info is allowed. Bare hosts, paths and empty text give none.
    const Case cases[] = {
        {"HTTPS://Example.com/a", true}, {"http://user:pw@example.com", true}, {"ftp://example.com", false},
        {"example.com", false},          {"/just/a/path", false},              {"not a link at all", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvidenceSource({}, QString::fromUtf8(c.url), EvidenceKind::press).webURL().has_value(), c.usable)
            << c.url;

    EXPECT_EQ(displayName(EvidenceKind::listing), QStringLiteral("Store listing"));
    EXPECT_EQ(displayName(EvidenceKind::reviews), QStringLiteral("User reviews"));
    EXPECT_EQ(allCases<EvidenceKind>.size(), 6u);
    // Enum texts match case-sensitively, so "Reviews" is rejected. One bad kind text makes the
    // whole EvidenceSource fail to decode.
    EXPECT_FALSE(Json::enumFromText<EvidenceKind>(u"Reviews"));
    EXPECT_THROW(Json::decode<EvidenceSource>(R"({"title":"t","url":"u","kind":"Reviews"})"), Json::DecodeError);

    // Ratings of 0 and 9 are written unchanged, so the record does not clamp to a star range.
    for (qint64 rating : {0, 9}) {
        const ReviewQuote quote{QStringLiteral("App"), rating, QStringLiteral("Nice")};
        EXPECT_EQ(jsonObject(quote).value("rating"), QJsonValue(rating));
        EXPECT_EQ(Json::decode<ReviewQuote>(Json::encode(quote)), quote);
    }
}

TEST(MarketSegment, OptionalKeys)
{
    MarketSegment segment{newUuid(), newUuid(), QStringLiteral("Nurses"), QStringLiteral("a"), QStringLiteral("j"),
                          {QStringLiteral("Big app")}, RatingLevel::high, QStringLiteral("r"), RatingLevel::low,
                          false, {{QStringLiteral("s"), QStringLiteral("https://s.org"), EvidenceKind::community}},
                          false, std::nullopt, 3};
    QJsonObject object = jsonObject(segment);
    EXPECT_EQ(object.size(), 13);
    EXPECT_EQ(object.value("demand").toString(), QStringLiteral("high"));
    // Optional fields that are nullopt are left out entirely, which gives 13 keys. An explicit
    // null for reviewsRead still reads back as nullopt.
    for (const char* key : {"researchedAt", "reviewsRead", "reviewApps"})
        EXPECT_FALSE(object.contains(QLatin1StringView(key)));
    object.insert("reviewsRead", QJsonValue::Null);
    EXPECT_EQ(fromObject<MarketSegment>(object), segment);
    EXPECT_THROW(fromObject<MarketSegment>(with(object, "crowding", "extreme")), Json::DecodeError);

    // Zero, an empty list and a date are all present values. They add their three keys, giving 16.
    segment.reviewsRead = 0;
    segment.reviewApps = QList<QString>{};
    segment.researchedAt = Date{2};
    EXPECT_EQ(jsonObject(segment).size(), 16);
    EXPECT_EQ(Json::decode<MarketSegment>(Json::encode(segment)), segment);
    // isStarred is part of equality.
    MarketSegment starred = segment;
    starred.isStarred = true;
    EXPECT_NE(starred, segment);
}
