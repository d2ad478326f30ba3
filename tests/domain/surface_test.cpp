/*
 * Tests surface kinds, surfaces, products and product goals. The table in TextValuesAndLabels
 * fixes, for each SurfaceKind in allCases order, its stored text, its display name, whether it is
 * addressed by URL or by an Apple listing, and the label for its identifier. The remaining tests
 * cover which surfaces have public screens, the JSON forms of the three records and how a goal is
 * built from a draft.
 */
#include "domain/product.h"
#include "domain/product_goal.h"
#include "domain/surface.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(SurfaceKind, TextValuesAndLabels)
{
    struct Case {
        SurfaceKind kind;
        const char* text;
        const char* name;
        bool url;
        bool apple;
        const char* label;
    };
    const Case cases[] = {
        {SurfaceKind::iPhone, "iPhone", "iPhone", false, true, "Bundle ID"},
        {SurfaceKind::android, "android", "Android", false, false, "Package name"},
        {SurfaceKind::mac, "mac", "Mac", false, true, "Bundle ID, if on the Mac App Store"},
        {SurfaceKind::webApp, "webApp", "Web app", true, false, "URL"},
        {SurfaceKind::website, "website", "Website", true, false, "URL"},
    };
    // The table must list every kind in allCases order, so adding a kind without a row fails here.
    ASSERT_EQ(allCases<SurfaceKind>.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(allCases<SurfaceKind>[i], c.kind);
        EXPECT_EQ(rawValue(c.kind), QLatin1StringView(c.text));
        EXPECT_EQ(surfaceKind(QString::fromLatin1(c.text)), c.kind);
        EXPECT_EQ(displayName(c.kind), QLatin1StringView(c.name));
        EXPECT_EQ(usesURL(c.kind), c.url);
        EXPECT_EQ(usesAppleListing(c.kind), c.apple);
        EXPECT_EQ(identifierLabel(c.kind), QLatin1StringView(c.label));
        EXPECT_FALSE(identifierPrompt(c.kind).isEmpty());
    }
    // Stored texts are matched case-sensitively.
    EXPECT_FALSE(surfaceKind(u"iphone"));
    EXPECT_FALSE(surfaceKind(u"WebApp"));
    // The two Apple-listing kinds share one prompt.
    EXPECT_EQ(identifierPrompt(SurfaceKind::iPhone), identifierPrompt(SurfaceKind::mac));
    EXPECT_TRUE(identifierPrompt(SurfaceKind::website).startsWith(u"www."));
}

TEST(Surface, PublicScreens)
{
    struct Case {
        SurfaceKind kind;
        const char* identifier;
        bool expected;
    };
    // URL kinds have public screens even with no identifier. Apple-listing kinds need a non-empty
    // identifier, where a single space counts, and android has none even with an identifier.
    const Case cases[] = {
        {SurfaceKind::iPhone, "", false},     {SurfaceKind::iPhone, " ", true},  {SurfaceKind::mac, "com.a.b", true},
        {SurfaceKind::android, "com.a.b", false}, {SurfaceKind::website, "", true}, {SurfaceKind::webApp, "", true},
    };
    for (const Case& c : cases) {
        Surface surface;
        surface.kind = c.kind;
        surface.identifier = QString::fromUtf8(c.identifier);
        EXPECT_EQ(surface.hasPublicScreens(), c.expected) << rawValue(c.kind).toStdString() << " '" << c.identifier << "'";
    }
}

TEST(Surface, JsonForms)
{
    // createdAt may carry a fraction or be negative.
    checkJsonForm<Product>(R"({"id":"0A000000-0000-4000-8000-000000000001","name":"Tide","summary":"Plans tides",
        "isSample":true,"createdAt":757382400.123456})");
    checkJsonForm<Surface>(R"({"id":"0A000000-0000-4000-8000-000000000002","productID":"0A000000-0000-4000-8000-000000000001",
        "kind":"iPhone","identifier":"","createdAt":-3.25})");
    checkJsonForm<ProductGoal>(R"({"id":"0A000000-0000-4000-8000-000000000003","productID":"0A000000-0000-4000-8000-000000000001",
        "version":3,"purpose":"p","targetUsers":"t","successLooksLike":"s","longTermDirection":"l","constraints":"c",
        "confirmedAt":10,"createdAt":5})",
                               {"confirmedAt"});
    // A lower-case kind text and a fractional version are both rejected.
    expectUnreadable<Surface>(R"({"id":"0A000000-0000-4000-8000-000000000002","productID":"0A000000-0000-4000-8000-000000000001",
        "kind":"iphone","identifier":"","createdAt":0})");
    expectUnreadable<ProductGoal>(R"({"id":"0A000000-0000-4000-8000-000000000003","productID":"0A000000-0000-4000-8000-000000000001",
        "version":1.5,"purpose":"","targetUsers":"","successLooksLike":"","longTermDirection":"","constraints":"","createdAt":0})");
}

TEST(ProductGoal, DraftTextsPassUnchanged)
{
    // fromDraft keeps padding and line breaks as given, and draft() gives back an equal draft;
    // with no confirmation date, confirmedAt stays empty.
    const GoalDraft draft{QStringLiteral(" purpose "), QStringLiteral("users\n"), QString(), QStringLiteral("far"),
                          QStringLiteral("none")};
    const ProductGoal goal =
        ProductGoal::fromDraft(QUuid::createUuid(), QUuid::createUuid(), 2, draft, std::nullopt, Date{1});
    EXPECT_EQ(goal.purpose, QStringLiteral(" purpose "));
    EXPECT_EQ(goal.targetUsers, QStringLiteral("users\n"));
    EXPECT_EQ(goal.draft(), draft);
    EXPECT_FALSE(goal.confirmedAt);
}
