#include "research/plan_output.h"
#include "research/plan_request.h"

#include "tests/app/research/research_fixture.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using ResearchTest::at;

namespace {

// Written out here once more, so that a change to the code's copy shows.
constexpr auto growthPlanSchema =
    R"({"type":"object","additionalProperties":false,"required":["actions"],"properties":{"actions":{"type":"array",)"
    R"("items":{"type":"object","additionalProperties":false,"required":["title","channel","reason","draft",)"
    R"("isEmailDraft","sourceURL","week","priority","delegatable"],"properties":{"delegatable":{"type":"boolean"},)"
    R"("title":{"type":"string"},"channel":{"type":"string"},"reason":{"type":"string"},"draft":{"type":"string"},)"
    R"("isEmailDraft":{"type":"boolean"},"sourceURL":{"type":"string"},"week":{"type":"integer"},)"
    R"("priority":{"type":"integer"}}}}}})";

ProductLink link(const char* label, const char* url)
{
    return {QUuid(QStringLiteral("{11111111-2222-3333-4444-555555555555}")), QString::fromUtf8(label),
            QString::fromUtf8(url)};
}

TEST(PlanRequest, AsksWithTheInstructionsAndTheSchemaWithoutWebAccess)
{
    const QSAgents::AgentRequest request = PlanRequest::make(ResearchTest::product(), {});
    EXPECT_EQ(request.type, QSCore::AgentJobType::findGrowthIdeas);
    // The quoted text holds: 1,384 characters, two paragraphs.
    EXPECT_EQ(request.system.size(), 1384);
    EXPECT_EQ(request.system.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(request.system.startsWith(u"Create up to six practical, prioritized marketing actions"));
    EXPECT_TRUE(request.system.contains(u"not published actions.\nSet isEmailDraft to true"));
    EXPECT_TRUE(request.system.endsWith(u"follow the channel's link and promotion rules."));
    EXPECT_EQ(request.schemaName, u"growth_plan");
    EXPECT_EQ(request.schema, QString::fromLatin1(growthPlanSchema));
    EXPECT_EQ(request.schema.size(), 548);
    EXPECT_FALSE(request.webAccess);
    EXPECT_TRUE(request.images.isEmpty());
}

TEST(PlanRequest, PromptCarriesTheProductItsLinksAndTheChosenFindings)
{
    Product product;
    product.id = QUuid(QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000001}"));
    product.name = QStringLiteral("Tide/pool");
    product.website = QStringLiteral("tidepool.example ");
    product.audience = QStringLiteral("Kayakers");
    product.goal = QStringLiteral("Users");
    product.iconPNG = QByteArray("\x89PNG");
    product.links = QList<ProductLink>{link("Site", "https://tidepool.example"), link("", "apps.apple.com/app/id9"),
                                       link("Bad", "not a link")};
    ResearchFinding chosen = ResearchTest::finding(product.id, "Forum", ResearchStatus::planned);
    chosen.id = QUuid(QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000002}"));
    chosen.researchedAt = QSCore::Date{757382400.5};

    const QStringList lines = PlanRequest::make(product, {chosen}).prompt.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0],
              u"Product: {\"audience\":\"Kayakers\",\"goal\":\"Users\",\"id\":\"0A1B2C3D-0000-4000-8000-000000000001\","
              "\"links\":[{\"id\":\"11111111-2222-3333-4444-555555555555\",\"label\":\"Site\",\"url\":\"https:\\/\\/"
              "tidepool.example\"},{\"id\":\"11111111-2222-3333-4444-555555555555\",\"label\":\"\",\"url\":"
              "\"apps.apple.com\\/app\\/id9\"},{\"id\":\"11111111-2222-3333-4444-555555555555\",\"label\":\"Bad\","
              "\"url\":\"not a link\"}],\"name\":\"Tide\\/pool\",\"website\":\"tidepool.example \"}");
    EXPECT_EQ(lines[1], u"Product link: https://tidepool.example");
    // The link that serves as the product link is not repeated.
    EXPECT_EQ(lines[2], u"Other product links: App Store: https://apps.apple.com/app/id9");
    EXPECT_EQ(lines[3],
              u"Saved research: [{\"approach\":\"Answer questions\",\"audience\":\"Paddlers\",\"id\":"
              "\"0A1B2C3D-0000-4000-8000-000000000002\",\"kind\":\"Community\",\"name\":\"Forum\",\"productID\":"
              "\"0A1B2C3D-0000-4000-8000-000000000001\",\"reason\":\"They talk about tides\",\"researchedAt\":"
              "757382400.5,\"rules\":\"Unknown\",\"sourceURL\":\"https:\\/\\/forum.example\\/kayak\",\"status\":\"saved\"}]");
}

TEST(PlanRequest, ProductLinkFallsBackFromTheWebsiteToTheFirstUsableLink)
{
    const struct Case {
        const char* name;
        const char* website;
        QList<ProductLink> links;
        const char* productLine;
        const char* otherLine;
    } cases[] = {
        {"storePageOnly", "", {link("App Store", "https://apps.apple.com/app/id1")},
         "Product link: https://apps.apple.com/app/id1", "Other product links: None"},
        {"schemeAddedSpaceRemoved", "tidepool.example ", {}, "Product link: https://tidepool.example",
         "Other product links: None"},
        {"innerSpace", "tide pool.example", {link("Play", "https://play.google.com/x"), link("Steam", "https://store.steampowered.com/app/1")},
         "Product link: https://play.google.com/x", "Other product links: Steam: https://store.steampowered.com/app/1"},
        {"hostWithoutDot", "https://localhost", {}, "Product link: Unavailable", "Other product links: None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Product product = ResearchTest::product();
        product.website = QString::fromUtf8(c.website);
        product.links = c.links;
        const QStringList lines = PlanRequest::make(product, {}).prompt.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[1], QString::fromUtf8(c.productLine));
        EXPECT_EQ(lines[2], QString::fromUtf8(c.otherLine));
        EXPECT_EQ(lines[3], u"Saved research: []");
    }
}

PlanOutput::Item item(const char* title, qint64 week = 1, qint64 priority = 1, const char* sourceURL = "")
{
    return {QString::fromUtf8(title), QStringLiteral("Forum"), QStringLiteral("Why"), QStringLiteral("Draft"),
            false, QString::fromUtf8(sourceURL), week, priority, std::nullopt};
}

TEST(PlanOutput, LooksAtTheFirstSixItemsAndSkipsBlankTitles)
{
    PlanOutput output;
    const char* titles[] = {"one", "   ", "three", "three", "five", "six", "seven", "eight", "nine", "ten"};
    for (const char* title : titles)
        output.actions.append(item(title));
    output.actions[0].title = QStringLiteral("  one  ");
    const QUuid productID = QSCore::newUuid();
    const QSCore::Date now = at("2025-05-01T08:00:00Z");
    const QList<GrowthAction> actions = output.proposals(productID, {}, std::nullopt, {}, [&] { return now; });
    QStringList got;
    for (const GrowthAction& a : actions) {
        got.append(a.title);
        EXPECT_EQ(a.productID, productID);
        EXPECT_EQ(a.createdAt, now);
        EXPECT_EQ(a.notes, u"Why");
        EXPECT_FALSE(a.isComplete);
        EXPECT_FALSE(a.planStart || a.campaignURL || a.history || a.completedAt || a.post);
    }
    // Titles keep their spaces; duplicates stay.
    EXPECT_EQ(got, (QStringList{"  one  ", "three", "three", "five", "six"}));
    EXPECT_TRUE(PlanOutput{}.proposals(productID, {}, std::nullopt, {}).isEmpty());
}

TEST(PlanOutput, OutOfRangeWeeksAndPrioritiesAndForeignSourcesBecomeUnset)
{
    const struct Case {
        qint64 week;
        qint64 priority;
        const char* sourceURL;
        std::optional<qint64> keptWeek;
        std::optional<qint64> keptPriority;
        std::optional<QString> keptSource;
    } cases[] = {
        {0, 0, "https://forum.example/kayak", std::nullopt, std::nullopt, QStringLiteral("https://forum.example/kayak")},
        {5, 4, "https://FORUM.example/kayak", std::nullopt, std::nullopt, std::nullopt},
        {-1, -1, "https://forum.example/kayak/", std::nullopt, std::nullopt, std::nullopt},
        {4, 3, "", 4, 3, std::nullopt},
        {1, 1, "https://other.example", 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.week);
        PlanOutput output{{item("t", c.week, c.priority, c.sourceURL)}};
        const QList<GrowthAction> actions = output.proposals(
            QSCore::newUuid(), {QStringLiteral("https://forum.example/kayak")}, std::nullopt, {});
        ASSERT_EQ(actions.size(), 1);
        EXPECT_EQ(actions[0].week, c.keptWeek);
        EXPECT_EQ(actions[0].priority, c.keptPriority);
        EXPECT_EQ(actions[0].sourceURL, c.keptSource);
    }
}

TEST(PlanOutput, EmailDraftsGetTheProductLinkOnlyWhenTheyMentionNoLink)
{
    const QString productLink = QStringLiteral("https://tidepool.example");
    const QStringList others{QStringLiteral("https://apps.apple.com/app/id1")};
    const QString appended = QStringLiteral("\n\nYou can take a look here: https://tidepool.example");
    const struct Case {
        const char* name;
        std::optional<bool> isEmail;
        QString draft;
        std::optional<QString> link;
        QString expected;
    } cases[] = {
        {"notEmail", false, QStringLiteral("  Hi \n"), productLink, QStringLiteral("  Hi \n")},
        {"emailFlagAbsent", std::nullopt, QStringLiteral(" Hi "), productLink, QStringLiteral(" Hi ")},
        {"linkOtherCase", true, QStringLiteral("See HTTPS://TIDEPOOL.example now"), productLink,
         QStringLiteral("See HTTPS://TIDEPOOL.example now")},
        {"otherLink", true, QStringLiteral("On https://apps.apple.com/app/id1"), productLink,
         QStringLiteral("On https://apps.apple.com/app/id1")},
        {"blank", true, QStringLiteral("   "), productLink, QStringLiteral("   ")},
        {"appended", true, QStringLiteral("  Hello there \n"), productLink, QStringLiteral("Hello there") + appended},
        {"noProductLink", true, QStringLiteral(" Hello "), std::nullopt, QStringLiteral(" Hello ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlanOutput::Item i = item("Write to the editor");
        i.isEmailDraft = c.isEmail;
        i.draft = c.draft;
        i.delegatable = true;
        const QList<GrowthAction> actions = PlanOutput{{i}}.proposals(QSCore::newUuid(), {}, c.link, others);
        ASSERT_EQ(actions.size(), 1);
        EXPECT_EQ(actions[0].draft, c.expected);
        EXPECT_EQ(actions[0].delegatable, true);
    }
}

TEST(PlanOutput, ReadsOptionalFlagsButFailsWholeOnABadValue)
{
    const QByteArray good = R"({"actions":[{"title":"t","channel":"c","reason":"r","draft":"","sourceURL":"",)"
                            R"("week":2,"priority":1,"isEmailDraft":null}]})";
    const PlanOutput output = QSCore::Json::decode<PlanOutput>(good);
    ASSERT_EQ(output.actions.size(), 1);
    EXPECT_FALSE(output.actions[0].isEmailDraft);
    EXPECT_FALSE(output.actions[0].delegatable);
    const char* bad[] = {
        R"({})",
        R"({"actions":[{"title":"t","channel":"c","reason":"r","draft":"","sourceURL":"","week":"2","priority":1}]})",
        R"({"actions":[{"title":"t","channel":"c","reason":"r","draft":"","sourceURL":"","week":1.5,"priority":1}]})",
        R"({"actions":[{"title":"t","channel":"c","reason":"r","draft":"","sourceURL":"","week":1}]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(QSCore::Json::decode<PlanOutput>(text), QSCore::Json::DecodeError);
    }
}

} // namespace
