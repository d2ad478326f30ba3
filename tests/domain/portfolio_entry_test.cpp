/*
 * Covers how a portfolio entry summarises a product's state, and the drafts that are built from an
 * entry or checked before saving. A fixture turns a small Situation into an entry through
 * PortfolioEntry::make. The first test reads back the attention state and reason line the entry
 * derives, pinning both their precedence and their exact wording. Later tests cover how make
 * orders surfaces, how a ProductDraft is filled from an entry and validated, how a GoalDraft
 * trims, and how a ProductProfile keeps its draft and is written as JSON.
 */
#include "domain/goal_draft.h"
#include "domain/portfolio_entry.h"
#include "domain/product_draft.h"
#include "domain/product_profile.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// A fresh random id each call, so two surfaces of one kind stay distinct when compared.
Surface surface(SurfaceKind kind, const char* identifier)
{
    Surface s;
    s.id = QUuid::createUuid();
    s.kind = kind;
    s.identifier = QString::fromUtf8(identifier);
    return s;
}

struct Situation {
    bool running = false;
    std::optional<RunStep> step;
    int goal = 0; // 0 none, 1 unconfirmed, 2 confirmed
    // Passed to make as the counts of waiting recommendations and design briefs being built; the
    // cases show negative values read as none.
    qint64 waiting = 0;
    qint64 briefs = 0;
    int schedule = 0; // 0 none, 1 unconfirmed, 2 confirmed
};

// Level 2 sets confirmedAt to Date{1}, which is what marks the goal or schedule confirmed here;
// every other part of the entry is left empty.
PortfolioEntry entry(const Situation& s)
{
    std::optional<ProductGoal> goal;
    if (s.goal > 0) {
        goal = ProductGoal{};
        if (s.goal == 2)
            goal->confirmedAt = Date{1};
    }
    std::optional<RunSchedule> schedule;
    if (s.schedule > 0) {
        schedule = RunSchedule{};
        if (s.schedule == 2)
            schedule->confirmedAt = Date{1};
    }
    std::optional<ProductRun> run;
    if (s.running) {
        // A started run with its current step overwritten; a nullopt step reads as research just
        // starting.
        run = ProductRun::started(QUuid::createUuid(), QUuid::createUuid(), RunTrigger::manual, Date{0});
        run->currentStep = s.step;
    }
    return PortfolioEntry::make({}, {}, goal, std::nullopt, {}, {}, std::nullopt, schedule, run, std::nullopt,
                                s.waiting, s.briefs);
}

} // namespace

TEST(PortfolioEntry, AttentionAndReason)
{
    struct Case {
        Situation situation;
        AttentionState attention;
        const char* reason;
    };
    // Cases read as running, step, goal, waiting, briefs, schedule. A running run outranks a
    // missing goal and waiting recommendations; an unconfirmed goal outranks briefs being built;
    // waiting recommendations outrank briefs. A missing or unconfirmed schedule shows only once
    // nothing else applies. Scan reads as step 3 of 6 and propose as 6 of 6, and counts of 1 take
    // the singular.
    const Case cases[] = {
        {{true, std::nullopt, 0}, AttentionState::researching, "Starting research"},
        {{true, RunStep::scan, 2, 3, 1, 2}, AttentionState::researching, "Scanning for changes, step 3 of 6"},
        {{true, RunStep::propose}, AttentionState::researching, "Writing recommendations, step 6 of 6"},
        {{false, {}, 0}, AttentionState::needsYou, "Set this product's goal"},
        {{false, {}, 1, 0, 4}, AttentionState::needsYou, "Confirm this product's goal"},
        {{false, {}, 2, 1, 2}, AttentionState::needsYou, "1 recommendation waiting for your decision"},
        {{false, {}, 2, 3}, AttentionState::needsYou, "3 recommendations waiting for your decision"},
        {{false, {}, 2, 0, 2}, AttentionState::beingBuilt, "2 design briefs being built"},
        {{false, {}, 2, 0, 1}, AttentionState::beingBuilt, "1 design brief being built"},
        {{false, {}, 2, 0, 0, 0}, AttentionState::quiet, "Goal confirmed. Choose a research schedule"},
        {{false, {}, 2, 0, 0, 1}, AttentionState::quiet, "Goal confirmed. Choose a research schedule"},
        {{false, {}, 2, 0, 0, 2}, AttentionState::quiet, "Nothing needs you right now"},
        {{false, {}, 2, -2, -1, 2}, AttentionState::quiet, "Nothing needs you right now"},
    };
    for (const Case& c : cases) {
        const PortfolioEntry e = entry(c.situation);
        EXPECT_EQ(e.attention(), c.attention) << c.reason;
        EXPECT_EQ(e.attentionReason(), QString::fromUtf8(c.reason));
    }
    EXPECT_EQ(title(AttentionState::needsYou), QStringLiteral("Your turn"));
    // attentionState matches the case name exactly; a capitalised name gives nothing.
    EXPECT_EQ(attentionState(u"beingBuilt"), AttentionState::beingBuilt);
    EXPECT_FALSE(attentionState(u"BeingBuilt"));
}

TEST(PortfolioEntry, SurfacesSortStablyByKindOnlyWhenMade)
{
    const Surface site = surface(SurfaceKind::website, "");
    const Surface phoneA = surface(SurfaceKind::iPhone, "a");
    const Surface mac = surface(SurfaceKind::mac, "");
    const Surface phoneB = surface(SurfaceKind::iPhone, "b");
    // make orders surfaces by kind as expected below (iPhone, then mac, then website) and keeps
    // the two iPhones in their given order.
    PortfolioEntry e = PortfolioEntry::make({}, {site, phoneA, mac, phoneB}, std::nullopt, std::nullopt, {}, {},
                                            std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 0);
    EXPECT_EQ(e.surfaces, (QList<Surface>{phoneA, phoneB, mac, site}));
    EXPECT_TRUE(e.has(SurfaceKind::mac));
    EXPECT_FALSE(e.has(SurfaceKind::android));
    // Assigning surfaces afterwards does not re-sort them; only make sorts.
    e.surfaces = {site, phoneA};
    EXPECT_EQ(e.surfaces, (QList<Surface>{site, phoneA}));

    // An entry with no surfaces reports no kind at all.
    const PortfolioEntry empty = entry({});
    for (SurfaceKind kind : allCases<SurfaceKind>)
        EXPECT_FALSE(empty.has(kind));
}

TEST(ProductDraft, FilledFromAnEntry)
{
    Product product;
    product.name = QStringLiteral(" Tide ");
    product.summary = QStringLiteral("Plans\n");
    const PortfolioEntry e = PortfolioEntry::make(product,
                                                  {surface(SurfaceKind::iPhone, "first"), surface(SurfaceKind::iPhone, "second"),
                                                   surface(SurfaceKind::website, " tide.example.com ")},
                                                  std::nullopt, std::nullopt, {}, {}, std::nullopt, std::nullopt,
                                                  std::nullopt, std::nullopt, 0, 0);
    // Name and summary are copied untrimmed; identifiers keep one per kind, taken from the first
    // surface of that kind and also untrimmed.
    const ProductDraft draft = ProductDraft::fromEntry(e);
    EXPECT_EQ(draft.name, product.name);
    EXPECT_EQ(draft.summary, product.summary);
    EXPECT_EQ(draft.identifiers, (QMap<SurfaceKind, QString>{{SurfaceKind::iPhone, QStringLiteral("first")},
                                                             {SurfaceKind::website, QStringLiteral(" tide.example.com ")}}));
    EXPECT_EQ(draft.trimmedIdentifier(SurfaceKind::website), QStringLiteral("https://tide.example.com"));
    EXPECT_EQ(draft.trimmedIdentifier(SurfaceKind::android), std::nullopt);
    EXPECT_EQ(ProductDraft::fromEntry(entry({})).identifiers.size(), 0);
}

TEST(ProductDraft, Validation)
{
    using Ids = QMap<SurfaceKind, QString>;
    const char* webAppMessage = "Enter a valid web app address, like app.example.com.";
    const char* websiteMessage = "Enter a valid website address, like www.example.com.";
    struct Case {
        const char* name;
        Ids identifiers;
        const char* message; // nullptr: valid
    };
    // A blank name is reported first, then a draft with no platforms. iPhone and Android
    // identifiers are not checked, and blank addresses pass. A bare tide fails, while localhost
    // with a port or a scheme passes. ftp is refused, an upper-case HTTP scheme passes, and a
    // space inside the host fails. When both web kinds are bad, the web-app message is the one
    // returned.
    const Case cases[] = {
        {" \n", {}, "Enter a product name."},
        {"Tide", {}, "Choose at least one platform."},
        {"Tide", {{SurfaceKind::iPhone, ""}}, nullptr},
        {"Tide", {{SurfaceKind::android, "not a package!"}}, nullptr},
        {"Tide", {{SurfaceKind::website, "tide"}}, websiteMessage},
        {"Tide", {{SurfaceKind::website, "localhost:8080"}}, nullptr},
        {"Tide", {{SurfaceKind::website, "http://localhost"}}, nullptr},
        {"Tide", {{SurfaceKind::website, "   "}}, nullptr},
        {"Tide", {{SurfaceKind::webApp, "ftp://tide.example.com"}}, webAppMessage},
        {"Tide", {{SurfaceKind::webApp, "HTTP://tide.example.com"}}, nullptr},
        {"Tide", {{SurfaceKind::webApp, "bad"}, {SurfaceKind::website, "bad"}}, webAppMessage},
        {"Tide", {{SurfaceKind::webApp, "https://tide example.com"}}, webAppMessage},
    };
    for (const Case& c : cases) {
        const ProductDraft draft{QString::fromUtf8(c.name), QString(), c.identifiers};
        const auto message = draft.validationMessage();
        if (c.message)
            EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.name;
        else
            EXPECT_EQ(message, std::nullopt) << c.name;
    }
    const ProductDraft spaces{QStringLiteral("Tide"), QString(), {{SurfaceKind::website, QStringLiteral("   ")}}};
    // A blank website gives an empty string rather than a lone scheme, and an iPhone bundle is
    // trimmed with no scheme added.
    EXPECT_EQ(spaces.trimmedIdentifier(SurfaceKind::website), QString());
    const ProductDraft bundle{QStringLiteral("Tide"), QString(), {{SurfaceKind::iPhone, QStringLiteral(" com.tide ")}}};
    EXPECT_EQ(bundle.trimmedIdentifier(SurfaceKind::iPhone), QStringLiteral("com.tide"));
}

TEST(GoalDraft, TrimmedAndValidation)
{
    const GoalDraft blank{QStringLiteral(" \n\t"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                          QStringLiteral("d")};
    // Only the first field is required, and whitespace of any kind, newlines and tabs included,
    // counts as blank.
    EXPECT_EQ(blank.validationMessage(), QStringLiteral("Describe what this product is trying to achieve."));
    const GoalDraft onlyPurpose{QStringLiteral("Grow"), {}, {}, {}, {}};
    EXPECT_EQ(onlyPurpose.validationMessage(), std::nullopt);
    const GoalDraft spaced{QStringLiteral(" a  b "), QStringLiteral("\nc\n"), {}, {}, QStringLiteral("\u2003e")};
    // trimmed cuts leading and trailing whitespace, U+2003 included, but keeps inner runs of
    // spaces.
    EXPECT_EQ(spaced.trimmed(), (GoalDraft{QStringLiteral("a  b"), QStringLiteral("c"), {}, {}, QStringLiteral("e")}));
}

TEST(ProductProfile, TrimmedDraftsAndJson)
{
    const ProfileDraft draft{QStringLiteral("  "),
                             {QStringLiteral("  "), QStringLiteral("\n"), QStringLiteral(" Fast sync "),
                              QStringLiteral("a  b"), QStringLiteral("a  b")},
                             {}};
    // Blank features are dropped and the rest trimmed; duplicates and inner double spaces survive,
    // and a blank positioning becomes empty.
    EXPECT_EQ(draft.trimmed(),
              (ProfileDraft{QString(), {QStringLiteral("Fast sync"), QStringLiteral("a  b"), QStringLiteral("a  b")}, {}}));

    const ProductProfile profile =
        ProductProfile::fromDraft(QUuid::createUuid(), QUuid::createUuid(), 1, draft, ProfileSource::ai, Date{2});
    // fromDraft stores the draft as given, untrimmed.
    EXPECT_EQ(profile.draft(), draft);
    ProductProfile owner = profile;
    owner.source = ProfileSource::owner;
    // The source takes part in equality.
    EXPECT_NE(owner, profile);

    checkJsonForm<ProductProfile>(R"({"id":"10000000-0000-4000-8000-000000000001","productID":"10000000-0000-4000-8000-000000000002",
        "version":4,"positioning":"p","features":["f"],"keyJourneys":[],"source":"owner","createdAt":9})");
    checkJsonForm<ProfileDraft>(R"({"positioning":"","features":[],"keyJourneys":["k"]})");
    // Source names are case-sensitive, so a capitalised AI is rejected.
    expectUnreadable<ProductProfile>(R"({"id":"10000000-0000-4000-8000-000000000001","productID":"10000000-0000-4000-8000-000000000002",
        "version":4,"positioning":"p","features":[],"keyJourneys":[],"source":"AI","createdAt":9})");
    // The written profile has eight keys, as in the JSON form checked above.
    EXPECT_EQ(Json::write(profile).toObject().size(), 8);
}
