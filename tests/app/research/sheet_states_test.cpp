/*
 * Exercises the sheet-state classes behind the research screens without any UI. PlanReviewState
 * tracks which proposed actions are chosen and edited. PlanChoices supplies the picker entries for
 * week and priority. CampaignLinkForm turns a destination and tags into a campaign link or an
 * error. ScheduleSheetState turns a product's stored schedule into editable choices and then into
 * a confirmed ProductSchedule.
 */
#include "research/campaign_link_form.h"
#include "research/plan_choices.h"
#include "research/plan_review_state.h"
#include "research/schedule_sheet_state.h"

#include "tests/app/ai_settings/ai_settings_fixture.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using AISettingsTest::at;

namespace {

// Builds a preview with `count` actions for the preview's product, titled "Action 1" up to "Action
// count" in order.
PlanPreview previewOf(int count)
{
    PlanPreview preview{QUuid::createUuid(), QUuid::createUuid(), {}};
    for (int index = 0; index < count; ++index)
        preview.actions.append(Samples::action(preview.productID, QStringLiteral("Action %1").arg(index + 1)));
    return preview;
}

} // namespace

TEST(PlanReviewState, EverythingStartsChosenAndTheCountFollowsTheSelection)
{
    PlanReviewState state(previewOf(6));
    EXPECT_EQ(state.confirmTitle(), "Add 6 to Plan");
    EXPECT_FALSE(state.invalid());
    // Unchoosing proposals 1 and 4 of six leaves four. chosen() keeps the proposals' original
    // order.
    state.setSelected(state.proposals()[1].id, false);
    state.setSelected(state.proposals()[4].id, false);
    EXPECT_EQ(state.confirmTitle(), "Add 4 to Plan");
    QStringList titles;
    for (const GrowthAction& action : state.chosen())
        titles.append(action.title);
    EXPECT_EQ(titles, (QStringList{"Action 1", "Action 3", "Action 4", "Action 6"}));
    for (const GrowthAction& action : state.proposals())
        state.setSelected(action.id, false);
    EXPECT_EQ(state.confirmTitle(), "Add 0 to Plan");
    // With nothing chosen, confirming is invalid.
    EXPECT_TRUE(state.invalid());
}

TEST(PlanReviewState, OnlyChosenBlankTitlesBlockAndEditsSurviveUnchoosing)
{
    PlanReviewState state(previewOf(2));
    GrowthAction second = state.proposals()[1];
    // A whitespace-only title counts as blank.
    second.title = QStringLiteral(" \n ");
    second.week = 2;
    second.draft = QString();
    state.update(second);
    EXPECT_TRUE(state.invalid());
    state.setSelected(second.id, false);
    // A blank title blocks confirming only while its action is chosen.
    EXPECT_FALSE(state.invalid());
    state.setSelected(second.id, true);
    // Choosing the action again brings back the edited copy unchanged.
    EXPECT_EQ(state.chosen()[1], second); // titles are never trimmed; a typed-empty draft stays present
}

TEST(PlanReviewState, ResearchSourceOpensOnlyUsableLinks)
{
    struct Case {
        std::optional<const char*> source;
        bool opens;
    };
    // Of these sources only the https address without credentials gives a link. Script, file,
    // user-info and scheme-less addresses give none.
    const Case cases[] = {
        {"https://forum.example.com", true}, {std::nullopt, false},           {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},       {"https://me@example.com", false}, {"forum.example.com", false},
    };
    for (const Case& c : cases) {
        GrowthAction action;
        if (c.source)
            action.sourceURL = QString::fromUtf8(*c.source);
        EXPECT_EQ(PlanReviewState::sourceLink(action).has_value(), c.opens) << c.source.value_or("none");
    }
}

TEST(PlanChoices, NotSetIsAbsentAndEveryOtherChoiceItsNumber)
{
    const auto weeks = PlanChoices::weeks();
    // Five week entries: "Not set" first, then weeks 1 to 4 at their own index.
    ASSERT_EQ(weeks.size(), 5);
    EXPECT_EQ(weeks[0], (PlanChoices::Choice{"Not set", std::nullopt}));
    EXPECT_EQ(weeks[4], (PlanChoices::Choice{"Week 4", 4}));
    const auto priorities = PlanChoices::priorities();
    // Priority entries sit at the index of their number.
    EXPECT_EQ(priorities[1], (PlanChoices::Choice{"High", 1}));
    EXPECT_EQ(priorities[3], (PlanChoices::Choice{"Low", 3}));
    EXPECT_EQ(PlanChoices::indexOf(weeks, std::nullopt), 0);
    EXPECT_EQ(PlanChoices::indexOf(weeks, 3), 3);
    EXPECT_EQ(PlanChoices::indexOf(weeks, 9), 0); // a week no picker offers shows as not set
}

TEST(CampaignLinkForm, ShowsTheLinkTheErrorOrTheHint)
{
    struct Case {
        const char* destination;
        const char* source;
        const char* medium;
        const char* campaign;
        const char* result;
        std::optional<const char*> error;
    };
    // A hint case has an empty result and no error. A valid case appends utm_source, utm_medium
    // when it is given, and utm_campaign to the destination. The tags join with "&" when the
    // address already has a query, or start with "?" when it does not. Values are trimmed and
    // percent-encoded, for example a space as %20 and "&" as %26.
    const Case cases[] = {
        {"", "news", "", "launch", "", std::nullopt},
        {"https://x.com", " \t", "", "launch", "", std::nullopt},
        {"https://x.com", "news", "", "  ", "", std::nullopt},
        {"https://x.com", "news", "", "launch", "https://x.com?utm_source=news&utm_campaign=launch", std::nullopt},
        {"https://x.com/a?b=1", " news ", "e mail", "spring & fall",
         "https://x.com/a?b=1&utm_source=news&utm_medium=e%20mail&utm_campaign=spring%20%26%20fall", std::nullopt},
        {"https://x.com", "a=b+c?#%", "", "l", "https://x.com?utm_source=a%3Db%2Bc%3F%23%25&utm_campaign=l",
         std::nullopt},
        {"x.com/launch", "news", "", "launch", "", "Enter an http or https address without credentials."},
        {" https://x.com", "news", "", "launch", "", "Enter an http or https address without credentials."},
        {"https://me:pw@x.com", "news", "", "launch", "", "Enter an http or https address without credentials."},
        {"https://x.com", "\n", "", "launch", "", "Enter a source and campaign."},
        {"https://x.com?UTM_Source=old", "news", "", "launch", "",
         "The address already has campaign tags. Remove them before creating a new link."},
    };
    for (const Case& c : cases) {
        CampaignLinkForm form(QString::fromUtf8(c.destination), QString::fromUtf8(c.source));
        form.medium = QString::fromUtf8(c.medium);
        form.campaign = QString::fromUtf8(c.campaign);
        form.update();
        EXPECT_EQ(form.result(), QString::fromUtf8(c.result)) << c.destination;
        EXPECT_EQ(form.error(), c.error ? std::optional<QString>(QString::fromUtf8(*c.error)) : std::nullopt)
            << c.destination;
        // Confirming is disabled exactly when there is no link.
        EXPECT_EQ(form.confirmDisabled(), form.result().isEmpty());
    }
}

TEST(CampaignLinkForm, OpensWithTheHintBecauseTheCampaignIsEmpty)
{
    // The campaign starts empty, so a freshly opened form shows the hint rather than an error.
    const CampaignLinkForm form(QStringLiteral("https://x.com"), QStringLiteral("Reddit"));
    EXPECT_TRUE(form.result().isEmpty());
    EXPECT_EQ(form.error(), std::nullopt);
    EXPECT_TRUE(form.confirmDisabled());
}

TEST(ScheduleSheetState, StartsFromTheStoredScheduleOrMondayAtNineSwitchedOff)
{
    Product product;
    product.id = QUuid::createUuid();
    product.name = QStringLiteral("Quill");
    // Without a stored schedule the sheet offers Monday (day 2) at 9, switched off.
    const ScheduleSheetState fresh(product, {});
    EXPECT_EQ(fresh.selectedDays(), QSet<qint64>{2});
    EXPECT_EQ(fresh.hour(), 9);
    EXPECT_FALSE(fresh.enabled());
    EXPECT_EQ(fresh.height(), 220);

    ProductSchedule stored;
    stored.productID = product.id;
    stored.weekdays = {7, 1};
    // An hour out of range is clamped to 23.
    stored.hour = 99; // from a damaged file
    stored.enabled = true;
    const ScheduleSheetState existing(product, {stored});
    // The stored weekday list becomes a set, so its order does not matter.
    EXPECT_EQ(existing.selectedDays(), (QSet<qint64>{1, 7}));
    EXPECT_EQ(existing.hour(), 23);
    EXPECT_TRUE(existing.enabled());
    EXPECT_EQ(existing.height(), 400);
    EXPECT_EQ(existing.switchLabel(), "Research Quill automatically");
}

TEST(ScheduleSheetState, SaveRulesAndTheConfirmedSchedule)
{
    Product product;
    product.id = QUuid::createUuid();
    product.name = QStringLiteral("Quill");
    ScheduleSheetState state(product, {});
    // Toggling day 2 removes the default Monday, leaving no days.
    state.toggleDay(2); // off again
    // A switched-off schedule with no days can still be confirmed. Once switched on, it needs at
    // least one day.
    EXPECT_FALSE(state.confirmDisabled()); // off: always allowed
    EXPECT_FALSE(state.needsConsent());
    state.setEnabled(true);
    EXPECT_TRUE(state.confirmDisabled());
    state.toggleDay(6);
    state.toggleDay(3);
    state.setHour(7);
    EXPECT_FALSE(state.confirmDisabled());
    // An enabled schedule with days asks for consent before confirming.
    EXPECT_TRUE(state.needsConsent());

    const QSCore::Date now = at("2026-12-16T12:00:00Z");
    ProductSchedule expected;
    expected.productID = product.id;
    expected.weekdays = {3, 6};
    expected.hour = 7;
    expected.enabled = true;
    expected.confirmedAt = now;
    expected.connectionID = QStringLiteral("claude");
    expected.model = QStringLiteral("claude-sonnet");
    expected.routingSignature = QStringLiteral("claude|claude-sonnet||");
    // schedule() stamps confirmedAt with the given time and copies connection, model and signature
    // from the three strings. The days toggled as 6 then 3 come out as {3, 6}.
    EXPECT_EQ(state.schedule(now, {"claude", "claude-sonnet", "claude|claude-sonnet||"}), expected);
    // The consent text names the product and the provider passed in.
    EXPECT_EQ(state.consentMessage(QStringLiteral("Claude")),
              "On this schedule, Quill's description, website, audience and goal will be sent to Claude for web "
              "research. The data and results may change over time. Provider charges may apply.");
}
