/*
 * Tests how a design brief is rendered as Markdown and stored as JSON. markdown() writes the title
 * and a line naming the version and product, then one section for each part of the content that
 * has entries. Evidence sources get links only when their address is a usable web address. The
 * JSON tests pass sample objects for each record type to checkJsonForm and round-trip a full
 * brief.
 */
#include "domain/design_brief.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Builds a brief with only a title, a version and a product name, whose Markdown is the head
// alone.
DesignBrief emptyBrief()
{
    DesignBrief brief;
    brief.content.title = QStringLiteral("Onboarding checklist");
    brief.version = 2;
    brief.productName = QStringLiteral("Tide Planner");
    return brief;
}

// Fills every section with awkward values: a goal of spaces, an empty list item, an experience
// with no platform, a present but empty build-phase list, and evidence sources that are usable,
// unusable or untitled.
DesignBrief fullBrief()
{
    DesignBrief brief = emptyBrief();
    brief.recommendationTitles = {QStringLiteral("Guide new users")};
    BriefContent& c = brief.content;
    c.problem = QStringLiteral("New users get lost.\nMany leave.");
    c.goal = QStringLiteral("   ");
    c.scope = {QStringLiteral("Checklist"), QStringLiteral("*Bold* claims")};
    c.nonGoals = {QString()};
    c.experience = {{QStringLiteral("iPhone"), QStringLiteral("A card on Today")}, {QString(), QStringLiteral("Same")}};
    c.requirements = {QStringLiteral("Show three steps")};
    c.affectedAreas = {QStringLiteral("Today screen")};
    c.acceptanceCriteria = {QStringLiteral("Steps tick off")};
    c.sequencing = QStringLiteral("iPhone first");
    c.afterRelease = {QStringLiteral("Day-7 retention")};
    c.openQuestions = QStringList{QStringLiteral("Skippable?")};
    c.buildPhases = QStringList{};
    c.testPlan = QStringList{QStringLiteral("UI test")};
    // Of the first evidence's five sources, only the two https ones with a host and no space keep
    // a link; the mailto address, the address with no host and the address with a space are
    // dropped. The second evidence has only an ftp source.
    brief.evidence = {
        {QStringLiteral("Users ask for help"),
         {{QStringLiteral("Forum"), QStringLiteral("HTTPS://forum.example.com/t/1"), std::nullopt},
          {QString(), QStringLiteral("https://reviews.example.org/x?y=1"), true},
          {QStringLiteral("Mail"), QStringLiteral("mailto:a@example.com"), false},
          {QStringLiteral("No host"), QStringLiteral("https:///x"), std::nullopt},
          {QStringLiteral("Bad"), QStringLiteral("https://exa mple.com"), std::nullopt}}},
        {QStringLiteral("Only bad links"), {{QStringLiteral("FTP"), QStringLiteral("ftp://example.com/f"), std::nullopt}}},
    };
    return brief;
}

} // namespace

TEST(DesignBrief, MarkdownOfAnEmptyBriefIsItsHead)
{
    EXPECT_EQ(emptyBrief().markdown(), QStringLiteral("# Onboarding checklist\n\nDesign brief v2 for Tide Planner\n"));

    // An empty title leaves nothing after the hash and space. The version is written as a plain
    // integer, zero and negatives included, and an empty open-question list adds no section.
    DesignBrief brief = emptyBrief();
    brief.content.title.clear();
    brief.version = -3;
    brief.content.openQuestions = QStringList{};
    EXPECT_EQ(brief.markdown(), QStringLiteral("# \n\nDesign brief v-3 for Tide Planner\n"));
    brief.version = 0;
    EXPECT_EQ(brief.markdown(), QStringLiteral("# \n\nDesign brief v0 for Tide Planner\n"));
}

TEST(DesignBrief, MarkdownGolden)
{
    // Text is written as it stands: the goal of three spaces gets its section, Markdown marks in
    // the scope stay unescaped, an empty item becomes a bare dash, and an empty platform gives an
    // empty bold label. The empty build-phase list gets no heading. A source shows its title, or
    // its host when the title is empty, and keeps its address unchanged. Evidence left with no
    // linked source is written without a colon.
    const QString expected = QStringLiteral(
        "# Onboarding checklist\n"
        "\n"
        "Design brief v2 for Tide Planner\n"
        "\n"
        "## Problem or opportunity\n"
        "\n"
        "New users get lost.\n"
        "Many leave.\n"
        "\n"
        "## Goal\n"
        "\n"
        "   \n"
        "\n"
        "## Included recommendations\n"
        "\n"
        "- Guide new users\n"
        "\n"
        "## Scope\n"
        "\n"
        "- Checklist\n"
        "- *Bold* claims\n"
        "\n"
        "## Non-goals\n"
        "\n"
        "- \n"
        "\n"
        "## Intended experience\n"
        "\n"
        "- **iPhone:** A card on Today\n"
        "- **:** Same\n"
        "\n"
        "## Functional requirements\n"
        "\n"
        "- Show three steps\n"
        "\n"
        "## Affected parts of the product\n"
        "\n"
        "- Today screen\n"
        "\n"
        "## Acceptance criteria\n"
        "\n"
        "- Steps tick off\n"
        "\n"
        "## Test plan\n"
        "\n"
        "- UI test\n"
        "\n"
        "## Open questions\n"
        "\n"
        "- Skippable?\n"
        "\n"
        "## Sequencing\n"
        "\n"
        "iPhone first\n"
        "\n"
        "## After release\n"
        "\n"
        "- Day-7 retention\n"
        "\n"
        "## Evidence\n"
        "\n"
        "- Users ask for help: [Forum](HTTPS://forum.example.com/t/1), [reviews.example.org](https://reviews.example.org/x?y=1)\n"
        "- Only bad links\n");
    EXPECT_EQ(fullBrief().markdown(), expected);
}

TEST(DesignBrief, EvidenceAloneFollowsTheHead)
{
    // An evidence item with no sources is listed alone. The Evidence section follows the head
    // directly when every other part is empty.
    DesignBrief brief = emptyBrief();
    brief.evidence = {{QStringLiteral("E"), {}}};
    EXPECT_EQ(brief.markdown(),
              QStringLiteral("# Onboarding checklist\n\nDesign brief v2 for Tide Planner\n\n## Evidence\n\n- E\n"));
}

TEST(DesignBrief, JsonForms)
{
    // The listed keys are the three optional lists of BriefContent, and the DesignBrief sample
    // leaves all three out of its content.
    checkJsonForm<BriefContent>(R"({"title":"t","problem":"p","goal":"g","scope":["s"],"nonGoals":[],
        "experience":[{"platform":"iPhone","description":"d"}],"requirements":[],"affectedAreas":[],
        "acceptanceCriteria":[],"sequencing":"","afterRelease":[],"openQuestions":[],"buildPhases":["b"],"testPlan":[]})",
                                {"openQuestions", "buildPhases", "testPlan"});
    checkJsonForm<BriefEvidence>(R"({"title":"e","sources":[{"title":"a","url":"b"}]})");
    checkJsonForm<BriefExperience>(R"({"platform":"p","description":"d"})");
    checkJsonForm<DesignBrief>(R"({"id":"0E000000-0000-4000-8000-000000000001","lineageID":"0E000000-0000-4000-8000-000000000002",
        "version":2,"productID":"0E000000-0000-4000-8000-000000000003","productName":"Tide",
        "recommendationIDs":["0E000000-0000-4000-8000-000000000004"],"recommendationTitles":["r"],
        "content":{"title":"t","problem":"","goal":"","scope":[],"nonGoals":[],"experience":[],"requirements":[],
        "affectedAreas":[],"acceptanceCriteria":[],"sequencing":"","afterRelease":[]},
        "evidence":[],"createdAt":757382400.5})");

    // An empty optional list is written; an absent one is not.
    const DesignBrief brief = fullBrief();
    // buildPhases was set to an empty list, so it must be written as an empty array and stay
    // present, keeping the brief equal after a round trip.
    const QJsonObject content = Json::write(brief).toObject().value(QStringLiteral("content")).toObject();
    EXPECT_EQ(content.value(QStringLiteral("buildPhases")).toArray().size(), 0);
    EXPECT_TRUE(content.contains(QStringLiteral("buildPhases")));
    EXPECT_EQ(Json::decode<DesignBrief>(Json::encode(brief)), brief);
}
