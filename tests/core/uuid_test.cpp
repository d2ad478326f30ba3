/*
 * Tests parsing, writing and creating identifiers: parseUuid accepts hex digits of either case,
 * uuidText writes capitals, and newUuid makes fresh values that survive a write and a read.
 */
#include "core/uuid.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(Uuid, ReadsEitherCaseAndWritesUpperCase)
{
    const auto lower = parseUuid(u"0f8fad5b-d9cb-469f-a165-70867728950e");
    const auto upper = parseUuid(u"0F8FAD5B-D9CB-469F-A165-70867728950E");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(*lower, *upper);
    EXPECT_EQ(uuidText(*lower), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
}

TEST(Uuid, RefusesAnythingButTheCanonicalForm)
{
    // Only the bare hyphenated 8-4-4-4-12 form passes. Braces, missing hyphens, one digit too few
    // or too many, a non-hex letter, a leading space, another separator and a path-like text of
    // similar shape are all refused.
    const char16_t* bad[] = {
        u"",
        u"{0f8fad5b-d9cb-469f-a165-70867728950e}",
        u"0f8fad5bd9cb469fa16570867728950e",
        u"0f8fad5b-d9cb-469f-a165-70867728950",
        u"0f8fad5b-d9cb-469f-a165-70867728950e0",
        u"0f8fad5b-d9cb-469f-a165-70867728950g",
        u" 0f8fad5b-d9cb-469f-a165-70867728950e",
        u"0f8fad5b+d9cb-469f-a165-70867728950e",
        u"../../../etc/passwd-aaaa-bbbb-cccccccc",
    };
    for (const char16_t* text : bad)
        EXPECT_FALSE(parseUuid(QStringView(text))) << QString::fromUtf16(text).toStdString();
}

TEST(Uuid, NewIdentifiersAreDistinctAndRoundTrip)
{
    const QUuid a = newUuid();
    const QUuid b = newUuid();
    EXPECT_NE(a, b);
    EXPECT_EQ(parseUuid(uuidText(a)), a);
}
