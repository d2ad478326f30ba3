/*
 * Tests the storefront review and re-exploration records: their JSON forms, the display names of
 * their enums and the one-line idea text a finding produces. Enum values in JSON are matched by
 * exact camelCase text, so wrong case or other spellings make a record unreadable, and one bad
 * nested finding spoils the review that holds it.
 */
#include "domain/re_exploration.h"
#include "domain/storefront_review.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(StorefrontReview, JsonForms)
{
    // current may be empty in a valid finding.
    checkJsonForm<StorefrontFinding>(R"({"id":"0C000000-0000-4000-8000-000000000001","area":"callToAction","severity":"severe",
        "issue":"i","why":"w","current":"","suggested":"s"})");
    checkJsonForm<StorefrontReview>(R"({"id":"0C000000-0000-4000-8000-000000000002","productID":"0C000000-0000-4000-8000-000000000003",
        "surfaceID":"0C000000-0000-4000-8000-000000000004","summary":"ok","strengths":["clear"],
        "findings":[{"id":"0C000000-0000-4000-8000-000000000001","area":"trust","severity":"minor","issue":"i","why":"w",
        "current":"c","suggested":"s"}],"competitorsCompared":[],"createdAt":7})");
    // A finding with an area in the wrong case spoils the whole review.
    expectUnreadable<StorefrontReview>(R"({"id":"0C000000-0000-4000-8000-000000000002","productID":"0C000000-0000-4000-8000-000000000003",
        "surfaceID":"0C000000-0000-4000-8000-000000000004","summary":"ok","strengths":[],
        "findings":[{"id":"0C000000-0000-4000-8000-000000000001","area":"Trust","severity":"minor","issue":"i","why":"w",
        "current":"c","suggested":"s"}],"competitorsCompared":[],"createdAt":7})");
    // Severity text is case-sensitive as well.
    expectUnreadable<StorefrontFinding>(R"({"id":"0C000000-0000-4000-8000-000000000001","area":"trust","severity":"Severe",
        "issue":"i","why":"w","current":"","suggested":"s"})");

    EXPECT_EQ(storefrontArea(u"trust"), StorefrontArea::trust);
    EXPECT_EQ(displayName(StorefrontArea::trust), QStringLiteral("Trust and proof"));
    // An unknown or wrongly cased text gives a value that tests false rather than a guessed area.
    EXPECT_FALSE(storefrontArea(u"Trust"));
    EXPECT_EQ(displayName(ExperienceSeverity::moderate), QStringLiteral("Moderate"));
}

// The text is the area's display name, a colon and the issue. It ends with Add when current is
// empty, or with Change from current to suggested and a closing period. why never appears and
// nothing is trimmed, so an empty issue leaves two spaces and a lone space in current counts as
// text.
TEST(StorefrontReview, IdeaText)
{
    struct Case {
        StorefrontArea area;
        const char* issue;
        const char* current;
        const char* suggested;
        const char* expected;
    };
    const Case cases[] = {
        {StorefrontArea::trust, "No reviews are quoted.", "", "Quote two recent five-star reviews",
         "Trust and proof: No reviews are quoted. Add: Quote two recent five-star reviews"},
        {StorefrontArea::headline, "Vague.", "Best app", "Plan tides in seconds",
         "Headline: Vague. Change \"Best app\" to \"Plan tides in seconds\"."},
        {StorefrontArea::other, "", "", "x", "Other:  Add: x"},
        {StorefrontArea::pricing, "", "x", "", "Pricing:  Change \"x\" to \"\"."},
        {StorefrontArea::visuals, "i", " ", "s", "Visuals: i Change \" \" to \"s\"."},
        {StorefrontArea::callToAction, "i", "", "", "Call to action: i Add: "},
    };
    for (const Case& c : cases) {
        StorefrontFinding finding;
        finding.area = c.area;
        finding.severity = ExperienceSeverity::severe;
        finding.issue = QString::fromUtf8(c.issue);
        finding.why = QStringLiteral("never shown");
        finding.current = QString::fromUtf8(c.current);
        finding.suggested = QString::fromUtf8(c.suggested);
        EXPECT_EQ(finding.ideaText(), QString::fromUtf8(c.expected));
    }
}

TEST(ReExploration, JsonFormAndVerdicts)
{
    checkJsonForm<ReExploration>(R"({"id":"0D000000-0000-4000-8000-000000000001","recommendationID":"0D000000-0000-4000-8000-000000000002",
        "verdict":"noLongerRelevant","whatChanged":"w","assessment":"a","sources":[],"createdAt":3})");
    // Only the exact camelCase verdict is read; snake case, capitalised and unknown verdicts are
    // all rejected.
    for (const char* verdict : {"no_longer_relevant", "NoLongerRelevant", "gone"}) {
        const QByteArray json = QByteArray(R"({"id":"0D000000-0000-4000-8000-000000000001","recommendationID":"0D000000-0000-4000-8000-000000000002",
            "verdict":")") + verdict + R"(","whatChanged":"","assessment":"","sources":[],"createdAt":3})";
        expectUnreadable<ReExploration>(json.constData());
    }
    EXPECT_EQ(displayName(ReExplorationVerdict::noLongerRelevant), QStringLiteral("No longer relevant"));
    EXPECT_EQ(displayName(ReExplorationVerdict::stronger), QStringLiteral("Stronger than when parked"));

    // Equality compares createdAt, so copies differing only in it are unequal.
    ReExploration a;
    ReExploration b = a;
    b.createdAt = Date{1};
    EXPECT_NE(a, b);
}
