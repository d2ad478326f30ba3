/*
 * Checks the Markdown that markdown renders for a recommendation and the building of a
 * recommendation from a RefinedIdea. It also checks the reverse conversion from, and adjusted,
 * which rewrites a recommendation from a refined idea while keeping its first suggestion. Blocks
 * in the rendered text are separated by one blank line.
 */
#include "domain/recommendation_text.h"
#include "core/uuid.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Sets only the required fields and leaves every optional text unset, so the rendered document
// holds only its fixed blocks.
Recommendation bare()
{
    Recommendation r;
    r.id = newUuid();
    r.productID = newUuid();
    r.title = QStringLiteral("Shorter sign-up");
    r.kind = RecommendationKind::fixFriction;
    r.horizon = RecommendationHorizon::quickWin;
    r.origin = RecommendationOrigin::userVoice;
    r.userImpact = RatingLevel::high;
    r.confidence = RatingLevel::medium;
    r.effort = RatingLevel::low;
    return r;
}

// official defaults to unset, which renders no marker.
FindingSource source(const char* title, const char* url, std::optional<bool> official = std::nullopt)
{
    return {QString::fromUtf8(title), QString::fromUtf8(url), official};
}

// Texts carry surrounding spaces, tabs and newlines so trimming can be checked. overlapsWith is
// filled even though the record does not keep it.
RefinedIdea idea()
{
    RefinedIdea i;
    i.title = QStringLiteral("  Refined title \n");
    i.kind = RecommendationKind::growth;
    i.horizon = RecommendationHorizon::biggerBet;
    i.isSpeculative = true;
    i.goalLink = QStringLiteral(" goal ");
    i.problem = QStringLiteral("\tproblem");
    i.proposedChange = QStringLiteral("change ");
    i.userImpact = RatingLevel::medium;
    i.confidence = RatingLevel::high;
    i.effort = RatingLevel::high;
    i.fit = RatingLevel::high;
    i.risk = RatingLevel::low;
    i.assessment = QStringLiteral("Sound.");
    i.risks = {QStringLiteral("Cost")};
    i.overlapsWith = QStringLiteral("Something");
    return i;
}

} // namespace

TEST(RecommendationText, MinimalDocumentHasThreeBlocks)
{
    Recommendation r = bare();
    // The minimal document has three blocks: a title heading, a meta line, and the ratings line.
    // The meta line joins product name, kind, horizon and origin with middle dots.
    EXPECT_EQ(markdown(r, QStringLiteral("Inkwell"), {}),
              QStringLiteral("# Shorter sign-up\n\n"
                             "Inkwell \u00b7 Fix friction \u00b7 Quick win \u00b7 User voice\n\n"
                             "Impact: High \u00b7 Confidence: Medium \u00b7 Effort: Low"));
    // An empty title still gives a "# " heading. An empty owner idea adds no block, so the text
    // keeps exactly two blank-line breaks.
    r.title.clear();
    r.ownerIdea = QString(); // present but empty: no block
    EXPECT_TRUE(markdown(r, QStringLiteral("P"), {}).startsWith(QStringLiteral("# \n\nP \u00b7 ")));
    EXPECT_EQ(markdown(r, QStringLiteral("P"), {}).count(QStringLiteral("\n\n")), 2);
}

TEST(RecommendationText, FullDocumentIsByteExact)
{
    Recommendation r = bare();
    r.isSpeculative = true;
    r.ownerIdea = QStringLiteral("Make it *quick*");
    r.problem = QStringLiteral("People leave.");
    r.goalLink = QStringLiteral("More sign-ups.");
    r.proposedChange = QStringLiteral("Drop two fields.");
    r.ownerContext = QStringLiteral("Keep email.");
    r.originalSuggestion = QStringLiteral("Shorter sign-up\n\nDrop fields.");
    r.cheapestTest = QStringLiteral("A/B test");
    r.howToMeasure = QStringLiteral("Completion rate");
    r.ideaFit = RatingLevel::high;
    r.ideaRisk = RatingLevel::medium;
    r.ideaAssessment = QStringLiteral("Worth it.");
    r.ideaRisks = QList<QString>{QStringLiteral("Spam"), QStringLiteral("Less data")};
    // Each evidence item renders its second text in bold and its first in parentheses. Its third
    // text follows a colon only when present. Only http and https sources are kept, so ftp, plain
    // text and mailto vanish. An empty title falls back to the address as link text, and
    // "(official)" appears only for a true flag.
    const QList<RecommendationEvidence> evidence = {
        {QStringLiteral("Reviews"), QStringLiteral("Users complain"), QStringLiteral("12 of 40"),
         {source("Store", "https://apps.example/app", true), source("", "HTTP://Example.org/x?a=1"),
          source("Bad", "ftp://example.org"), source("Broken", "not a link"), source("No", "https://e.com", false)}},
        {QStringLiteral("Run"), QStringLiteral("Drop-off"), QString(), {source("Gone", "mailto:a@b.c")}},
    };
    // Blocks follow this order: heading, meta line with "Speculative" added, owner idea, problem,
    // goal, proposed change, owner notes, original suggestion, evidence, cheapest test,
    // measurement, ratings. The view comes last, with fit and risk labels, assessment and risk
    // bullets. The owner idea's asterisks pass through unescaped.
    const QString expected = QStringLiteral(
        "# Shorter sign-up\n\n"
        "Inkwell \u00b7 Fix friction \u00b7 Quick win \u00b7 User voice \u00b7 Speculative\n\n"
        "## Original idea\n\nMake it *quick*\n\n"
        "## Why this matters\n\nPeople leave.\n\n"
        "## Serves the goal\n\nMore sign-ups.\n\n"
        "## Proposed change\n\nDrop two fields.\n\n"
        "## Your notes\n\nKeep email.\n\n"
        "## Original suggestion\n\nShorter sign-up\n\nDrop fields.\n\n"
        "## Evidence\n\n"
        "- **Users complain** (Reviews): 12 of 40\n"
        "  - [Store](https://apps.example/app) (official)\n"
        "  - [HTTP://Example.org/x?a=1](HTTP://Example.org/x?a=1)\n"
        "  - [No](https://e.com)\n"
        "- **Drop-off** (Run)\n\n"
        "## Cheapest test\n\nA/B test\n\n"
        "## How to measure it\n\nCompletion rate\n\n"
        "Impact: High \u00b7 Confidence: Medium \u00b7 Effort: Low\n\n"
        "## Tessaryn's view\n\nStrong fit \u00b7 Medium risk\n\nWorth it.\n\n- Spam\n- Less data");
    EXPECT_EQ(markdown(r, QStringLiteral("Inkwell"), evidence), expected);
}

TEST(RecommendationText, ViewBlockNeedsBothJudgements)
{
    const QString ratings = QStringLiteral("Effort: Low");
    struct Case {
        std::optional<RatingLevel> fit;
        std::optional<RatingLevel> risk;
        std::optional<QString> assessment;
        std::optional<QList<QString>> risks;
        QString tail;
    };
    // The view block appears only when both fit and risk are set; otherwise the text ends at the
    // ratings line. With both set, an absent assessment and absent risks leave just the label
    // line. An empty assessment and an empty risk list still each add a break, giving four
    // trailing newlines.
    const Case cases[] = {
        {RatingLevel::high, std::nullopt, QStringLiteral("x"), std::nullopt, ratings},
        {std::nullopt, RatingLevel::high, std::nullopt, std::nullopt, ratings},
        {RatingLevel::low, RatingLevel::high, std::nullopt, std::nullopt,
         QStringLiteral("## Tessaryn's view\n\nWeak fit \u00b7 High risk")},
        {RatingLevel::low, RatingLevel::low, QString(), QList<QString>{},
         QStringLiteral("## Tessaryn's view\n\nWeak fit \u00b7 Low risk\n\n\n\n")},
    };
    for (const Case& c : cases) {
        Recommendation r = bare();
        r.ideaFit = c.fit;
        r.ideaRisk = c.risk;
        r.ideaAssessment = c.assessment;
        r.ideaRisks = c.risks;
        EXPECT_TRUE(markdown(r, QStringLiteral("P"), {}).endsWith(c.tail)) << c.tail.toStdString();
    }
}

TEST(RecommendationText, RecommendationFromRefinedIdea)
{
    const QUuid product = newUuid();
    const Date now{1000};
    // The result gets origin ownerIdea and no runID, and the idea's texts and the owner idea are
    // trimmed. With accepted status, the given priority is not recorded and parkedAt stays unset.
    const Recommendation made =
        idea().recommendation(product, QStringLiteral("  my idea "), RecommendationStatus::accepted, RatingLevel::high, now);
    EXPECT_EQ(made.productID, product);
    EXPECT_FALSE(made.runID);
    EXPECT_EQ(made.origin, RecommendationOrigin::ownerIdea);
    EXPECT_EQ(made.title, QStringLiteral("Refined title"));
    EXPECT_EQ(made.goalLink, QStringLiteral("goal"));
    EXPECT_EQ(made.problem, QStringLiteral("problem"));
    EXPECT_EQ(made.proposedChange, QStringLiteral("change"));
    EXPECT_EQ(made.ownerIdea, QStringLiteral("my idea"));
    EXPECT_EQ(made.ideaAssessment, QStringLiteral("Sound."));
    EXPECT_FALSE(made.parkedPriority);
    EXPECT_FALSE(made.parkedAt);
    EXPECT_EQ(made.createdAt, now);

    RefinedIdea plain = idea();
    plain.assessment.clear();
    plain.risks.clear();
    plain.fit.reset();
    // For parked status, a missing priority becomes medium and parkedAt is set to now. A blank
    // owner idea is kept as an empty string, and an empty assessment or risk list becomes absent.
    // A reset fit stays absent while risk is kept, and each call makes a new id.
    const Recommendation parked =
        plain.recommendation(product, QStringLiteral(" "), RecommendationStatus::parked, std::nullopt, now);
    EXPECT_EQ(parked.parkedPriority, RatingLevel::medium);
    EXPECT_EQ(parked.parkedAt, now);
    EXPECT_EQ(parked.ownerIdea, QString());
    EXPECT_FALSE(parked.ideaAssessment);
    EXPECT_FALSE(parked.ideaRisks);
    EXPECT_FALSE(parked.ideaFit);
    EXPECT_EQ(parked.ideaRisk, RatingLevel::low);
    EXPECT_NE(parked.id, made.id);
}

TEST(RecommendationText, RefinementRoundTrip)
{
    RefinedIdea start = idea();
    start.title = start.title.trimmed();
    start.goalLink = start.goalLink.trimmed();
    start.problem = start.problem.trimmed();
    start.proposedChange = start.proposedChange.trimmed();
    start.overlapsWith.clear(); // not carried into the record
    const Recommendation r =
        start.recommendation(newUuid(), QStringLiteral("idea"), RecommendationStatus::proposed, std::nullopt, Date{});
    EXPECT_EQ(RefinedIdea::from(r), start);

    // With no judgements recorded, from gives an empty assessment, no risks and no fit.
    const RefinedIdea restated = RefinedIdea::from(bare());
    EXPECT_EQ(restated.assessment, QString());
    EXPECT_TRUE(restated.risks.isEmpty());
    EXPECT_FALSE(restated.fit);
}

TEST(RecommendationText, AdjustingKeepsTheFirstSuggestion)
{
    Recommendation r = bare();
    r.proposedChange = QStringLiteral("Drop two fields");
    const QUuid e1 = newUuid(), e2 = newUuid(), e3 = newUuid();
    r.evidenceIDs = {e1, e2};
    r.ideaFit = RatingLevel::low;
    r.ideaRisk = RatingLevel::low;
    r.ideaAssessment = QStringLiteral("old");

    RefinedIdea first = idea();
    first.evidenceIDs = {e3, e2, e3};
    // The first adjustment saves the old title and proposed change, joined by a blank line, as the
    // original suggestion. New evidence ids are appended after existing ones with repeats dropped,
    // so {e1, e2} plus {e3, e2, e3} gives {e1, e2, e3}. Judgements come from the refined idea, and
    // the owner context is trimmed. adjustedAt is set, while id and origin stay.
    const Recommendation once = adjusted(r, first, QStringLiteral("  keep email \n"), Date{50});
    EXPECT_EQ(once.originalSuggestion, QStringLiteral("Shorter sign-up\n\nDrop two fields"));
    EXPECT_EQ(once.title, QStringLiteral("Refined title"));
    EXPECT_EQ(once.proposedChange, QStringLiteral("change"));
    EXPECT_EQ(once.evidenceIDs, (QList<QUuid>{e1, e2, e3}));
    EXPECT_EQ(once.ideaFit, RatingLevel::high);
    EXPECT_EQ(once.ideaRisks, QList<QString>{QStringLiteral("Cost")});
    EXPECT_EQ(once.ownerContext, QStringLiteral("keep email"));
    EXPECT_EQ(once.adjustedAt, Date{50});
    EXPECT_TRUE(once.isAdjusted());
    EXPECT_EQ(once.id, r.id);
    EXPECT_EQ(once.origin, r.origin);

    // Blank refined texts keep title and change but clear goal and problem;
    // without both judgements the idea view stays; blank context clears it.
    RefinedIdea blank = idea();
    blank.title = QStringLiteral("  ");
    blank.proposedChange = QString();
    blank.goalLink = QStringLiteral(" \n");
    blank.problem = QString();
    blank.risk.reset();
    blank.assessment.clear();
    const Recommendation twice = adjusted(once, blank, QStringLiteral(" "), Date{60});
    // The original suggestion is written only once, so a later adjustment keeps the first one.
    EXPECT_EQ(twice.originalSuggestion, once.originalSuggestion);
    EXPECT_EQ(twice.title, once.title);
    EXPECT_EQ(twice.proposedChange, once.proposedChange);
    EXPECT_EQ(twice.goalLink, QString());
    EXPECT_EQ(twice.problem, QString());
    EXPECT_EQ(twice.ideaAssessment, once.ideaAssessment);
    EXPECT_FALSE(twice.ownerContext);

    Recommendation empty = bare();
    empty.title.clear();
    // With an empty title and no proposed change set, the saved original suggestion is an empty
    // string.
    EXPECT_EQ(adjusted(empty, idea(), QString(), Date{}).originalSuggestion, QString());
}
