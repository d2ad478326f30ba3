/*
 * Tests the JSON forms of PortfolioDigest, its DigestFocus and DigestSharedIdea parts, and
 * DigestSchedule. The jsonObject, fromObject, with and without helpers let each check change one
 * key at a time. A digest must survive encode and decode, compares its lists by position, and
 * refuses missing or malformed keys. A schedule keeps whatever id it was stored with.
 */
#include "core/digest_schedule.h"
#include "core/portfolio_digest.h"
#include "core/uuid.h"
#include "record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(PortfolioDigest, JsonForms)
{
    const DigestFocus first{newUuid(), QStringLiteral("Inkwell"), QStringLiteral("Reviews dropped"),
                            QStringLiteral("Read them")};
    // The second focus has empty text fields, which must round-trip like filled ones.
    const DigestFocus second{newUuid(), QStringLiteral("Tally"), QString(), QString()};
    const DigestSharedIdea idea{QStringLiteral("Widgets"), QStringLiteral("Both could"), {first.productID},
                                {QStringLiteral("Inkwell"), QStringLiteral("Tally")}};
    const PortfolioDigest digest{newUuid(), QStringLiteral("Calm week"), {first, second}, {idea}, Date{99.5}};
    EXPECT_EQ(Json::decode<PortfolioDigest>(Json::encode(digest)), digest);
    // A focus identifies itself by its productID, and an idea by its first text field.
    EXPECT_EQ(first.id(), first.productID);
    EXPECT_EQ(idea.id(), QStringLiteral("Widgets"));

    // Swapping the focus order must make the digests unequal, because lists compare by position.
    PortfolioDigest reordered = digest;
    reordered.focus = {second, first};
    EXPECT_NE(reordered, digest);

    const QJsonObject object = jsonObject(digest);
    EXPECT_THROW(fromObject<PortfolioDigest>(without(object, "sharedIdeas")), Json::DecodeError);
    EXPECT_THROW(fromObject<DigestSharedIdea>(without(jsonObject(idea), "productNames")), Json::DecodeError);
    EXPECT_THROW(fromObject<DigestFocus>(with(jsonObject(first), "productID", "not-a-uuid")), Json::DecodeError);
}

TEST(DigestSchedule, SingleRecordKeepsItsStoredId)
{
    // The std::nullopt last argument writes no key, so only four keys remain, in sorted order.
    const DigestSchedule made = DigestSchedule::make(3, 8, true, std::nullopt);
    EXPECT_EQ(made.id, 1);
    const QJsonObject object = jsonObject(made);
    EXPECT_EQ(object.keys(), (QStringList{"hour", "id", "isEnabled", "weekday"}));
    EXPECT_EQ(fromObject<DigestSchedule>(object), made);
    // A stored id other than the 1 that make gives is read unchanged.
    EXPECT_EQ(fromObject<DigestSchedule>(with(object, "id", 5)).id, 5);
    EXPECT_THROW(fromObject<DigestSchedule>(without(object, "hour")), Json::DecodeError);
    // weekday must be a whole number; 2.5 is refused.
    EXPECT_THROW(fromObject<DigestSchedule>(with(object, "weekday", 2.5)), Json::DecodeError);
    const DigestSchedule confirmed = DigestSchedule::make(3, 8, true, Date{4});
    EXPECT_EQ(Json::decode<DigestSchedule>(Json::encode(confirmed)), confirmed);
}
