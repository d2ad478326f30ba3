/*
 * Checks an opportunity record's derived text and its JSON form. A fixture builder fills the plain
 * fields and leaves the brief, product link, review quotes and shared product list unset. The
 * tests then add those fields to see how ideaText, briefMarkdown and the JSON encoder and decoder
 * respond. The sentence and the Markdown are compared character for character, so any change to
 * their wording or spacing must be matched here.
 */
#include "domain/opportunity.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Sets the plain fields and no optional one; the JSON test relies on this to count exactly the
// keys that are always written.
Opportunity opportunity()
{
    Opportunity o;
    o.id = newUuid();
    o.explorationID = newUuid();
    o.segmentID = newUuid();
    o.kind = OpportunityKind::complementary;
    o.title = QStringLiteral("Shift notes.");
    o.whoItsFor = QStringLiteral("night nurses");
    o.unmetNeed = QStringLiteral("Handovers get lost.");
    o.proposal = QStringLiteral("A handover board.");
    o.cheapestTest = QStringLiteral("A paper prototype");
    o.demand = RatingLevel::high;
    o.createdAt = Date{10};
    return o;
}

OpportunityBrief brief()
{
    OpportunityBrief b;
    b.summary = QStringLiteral("A board for handovers.");
    b.audience = QStringLiteral("Nurses");
    b.positioning = QStringLiteral("Calm");
    b.differentiator = QStringLiteral("Offline");
    b.businessModel = QStringLiteral("Subscription");
    return b;
}

} // namespace

TEST(Opportunity, IdeaText)
{
    // The title keeps its own full stop and the joiner adds another, giving Shift notes.. with two
    // dots, so ideaText does not strip trailing punctuation from the parts it joins.
    EXPECT_EQ(opportunity().ideaText(),
              QStringLiteral("Shift notes.. A handover board. It's for night nurses. The unmet need: Handovers get "
                             "lost. Cheapest test first: A paper prototype"));
}

TEST(Opportunity, BriefMarkdownIsByteExact)
{
    Opportunity o = opportunity();
    // Without a brief there is no Markdown at all, not an empty string.
    EXPECT_FALSE(o.briefMarkdown());

    o.brief = brief();
    // The heading comes from the opportunity's title and the closing Cheapest test section from
    // its cheapestTest field, not from the brief; the last section has no trailing blank line.
    EXPECT_EQ(*o.briefMarkdown(), QStringLiteral("# Shift notes.\n\n"
                                                 "A board for handovers.\n\n"
                                                 "## Who it's for\n\nNurses\n\n"
                                                 "## Positioning\n\nCalm\n\n"
                                                 "## What makes it different\n\nOffline\n\n"
                                                 "## Business model\n\nSubscription\n\n"
                                                 "## Cheapest test\n\nA paper prototype"));

    // A second brief shows which sections are fixed and which depend on content: cleared text
    // fields still print their heading with an empty body, while list sections appear only once
    // they hold items.
    OpportunityBrief full = brief();
    full.summary.clear();
    full.positioning.clear();
    // An empty list entry still becomes a bare dash bullet.
    full.firstVersion = {QStringLiteral("Board"), QString()};
    full.notInFirstVersion = {QStringLiteral("Sync")};
    full.validationPlan = {QStringLiteral("Ask ten nurses")};
    full.risks = {QStringLiteral("Privacy"), QStringLiteral("Hospitals buy slowly")};
    o.brief = full;
    EXPECT_EQ(*o.briefMarkdown(), QStringLiteral("# Shift notes.\n\n"
                                                 "\n\n"
                                                 "## Who it's for\n\nNurses\n\n"
                                                 "## Positioning\n\n\n\n"
                                                 "## What makes it different\n\nOffline\n\n"
                                                 "## First version\n\n- Board\n- \n\n"
                                                 "## Not in the first version\n\n- Sync\n\n"
                                                 "## Business model\n\nSubscription\n\n"
                                                 "## Cheapest test\n\nA paper prototype\n\n"
                                                 "## How to validate it\n\n- Ask ten nurses\n\n"
                                                 "## Risks\n\n- Privacy\n- Hospitals buy slowly"));
}

TEST(Opportunity, JsonForms)
{
    Opportunity o = opportunity();
    QJsonObject object = jsonObject(o);
    // With the four optional fields absent there are 18 keys; the loop below shows absent
    // optionals are left out rather than written as null.
    EXPECT_EQ(object.size(), 18);
    for (const char* key : {"productID", "brief", "reviewQuotes", "sharedProductIDs"})
        EXPECT_FALSE(object.contains(QLatin1StringView(key)));
    EXPECT_EQ(object.value("kind").toString(), QStringLiteral("complementary"));
    EXPECT_EQ(fromObject<Opportunity>(object), o);
    // Enum text is case-sensitive, so a capitalised status is rejected.
    EXPECT_THROW(fromObject<Opportunity>(with(object, "status", "Dismissed")), Json::DecodeError);
    // The evidence key is required when decoding, even though the fixture never sets that field.
    EXPECT_THROW(fromObject<Opportunity>(without(object, "evidence")), Json::DecodeError);

    // An empty but present list differs from an absent one: it is written as an empty array and
    // must round-trip as such.
    o.reviewQuotes = QList<ReviewQuote>{};
    o.brief = brief();
    o.productID = newUuid();
    o.sharedProductIDs = QList<QUuid>{newUuid()};
    o.status = OpportunityStatus::addedToPortfolio;
    object = jsonObject(o);
    EXPECT_EQ(object.value("reviewQuotes"), QJsonValue(QJsonArray()));
    // A full brief writes all nine of its fields, and a brief object holding only a summary fails
    // to decode.
    EXPECT_EQ(object.value("brief").toObject().size(), 9);
    EXPECT_EQ(fromObject<Opportunity>(object), o);
    EXPECT_THROW(fromObject<Opportunity>(with(object, "brief", QJsonObject{{"summary", "s"}})), Json::DecodeError);
    EXPECT_EQ(displayName(OpportunityKind::complementary), QStringLiteral("Complementary app"));
    EXPECT_EQ(Json::enumFromText<OpportunityStatus>(u"sentToProduct"), OpportunityStatus::sentToProduct);
}
