/*
 * Round-trips a portfolio digest through JSON and checks its identity and decoding rules. A focus
 * entry is identified by its product and a shared idea by its title. The order of focus entries
 * counts toward equality. A missing sharedIdeas or productNames key, or a malformed product UUID,
 * makes decoding throw.
 */
#include "domain/portfolio_digest.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(PortfolioDigest, JsonForms)
{
    const DigestFocus first{newUuid(), QStringLiteral("Inkwell"), QStringLiteral("Reviews dropped"),
                            QStringLiteral("Read them")};
    // Empty texts in a focus entry are allowed and survive the round trip below.
    const DigestFocus second{newUuid(), QStringLiteral("Tally"), QString(), QString()};
    const DigestSharedIdea idea{QStringLiteral("Widgets"), QStringLiteral("Both could"), {first.productID},
                                {QStringLiteral("Inkwell"), QStringLiteral("Tally")}};
    const PortfolioDigest digest{newUuid(), QStringLiteral("Calm week"), {first, second}, {idea}, Date{99.5}};
    EXPECT_EQ(Json::decode<PortfolioDigest>(Json::encode(digest)), digest);
    EXPECT_EQ(first.id(), first.productID);
    EXPECT_EQ(idea.id(), QStringLiteral("Widgets"));

    PortfolioDigest reordered = digest;
    reordered.focus = {second, first};
    // Same entries in another order make an unequal digest.
    EXPECT_NE(reordered, digest);

    const QJsonObject object = jsonObject(digest);
    EXPECT_THROW(fromObject<PortfolioDigest>(without(object, "sharedIdeas")), Json::DecodeError);
    EXPECT_THROW(fromObject<DigestSharedIdea>(without(jsonObject(idea), "productNames")), Json::DecodeError);
    EXPECT_THROW(fromObject<DigestFocus>(with(jsonObject(first), "productID", "not-a-uuid")), Json::DecodeError);
}
