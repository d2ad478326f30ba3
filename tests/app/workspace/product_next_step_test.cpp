#include "workspace/product_next_step.h"

#include "tests/app/workspace/workspace_fixture.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using namespace WorkspaceTest;
using ProductNextStep::Step;

namespace {

const QSCore::Date now = at("2025-03-20T12:00:00Z");

struct Case {
    const char* name;
    std::function<void(ProductNextStep::Inputs&)> arrange;
    std::optional<Step> step;
    const char* title = "";
    const char* button = "";
    bool running = false;
};

ProductNextStep::Inputs complete()
{
    ProductNextStep::Inputs in;
    in.product = ResearchTest::product("Tidepool");
    in.findings = {ResearchTest::finding(in.product.id, "Forum", ResearchStatus::planned)};
    in.actions = {action(in.product.id, "Newsletter", "Email")};
    in.hasGoal = true;
    in.now = now;
    return in;
}

GrowthAction overdue(const QUuid& productID, const char* title)
{
    GrowthAction a = inWeek(action(productID, title), 1);
    a.planStart = at("2025-03-01T00:00:00Z");
    return a;
}

TEST(ProductNextStep, FirstRuleThatAppliesChoosesTheCard)
{
    const Case cases[] = {
        {"blank audience wins over everything", [](auto& in) { in.product.audience = QStringLiteral("   "); },
         Step::editProduct, "Describe the audience and growth goal", "Edit Product"},
        {"empty suggested goal still counts as imported",
         [](auto& in) { in.product.goal = QStringLiteral("\n"); in.product.suggestedGoal = QString(); },
         Step::editProduct, "Review imported details and the suggested growth goal", "Edit Product"},
        {"no findings", [](auto& in) { in.findings.clear(); in.researchRunning = true; },
         Step::researchChannels, "Find where Tidepool's audience spends time", "Research Channels", true},
        {"one to review",
         [](auto& in) { in.findings = {ResearchTest::finding(in.product.id, "A")}; },
         Step::reviewChannels, "Review 1 suggested channel", "Review Channels"},
        {"two to review",
         [](auto& in) {
             in.findings = {ResearchTest::finding(in.product.id, "A"), ResearchTest::finding(in.product.id, "B"),
                            ResearchTest::finding(in.product.id, "C", ResearchStatus::later)};
         },
         Step::reviewChannels, "Review 2 suggested channels", "Review Channels"},
        {"none to review or selected",
         [](auto& in) { in.findings = {ResearchTest::finding(in.product.id, "C", ResearchStatus::notRelevant)}; },
         Step::reviewChannels, "Choose channels for your next plan", "Review Channels"},
        {"nothing selected on the Channels tab: no card and no later rule",
         [](auto& in) {
             in.findings = {ResearchTest::finding(in.product.id, "C", ResearchStatus::later)};
             in.tab = ProductTab::channels;
             in.hasGoal = false;
         },
         std::nullopt},
        {"no action", [](auto& in) { in.actions.clear(); in.planRunning = true; },
         Step::createPlan, "Turn your selected channels into a four-week plan", "Create Plan", true},
        {"all completed goes on", [](auto& in) { in.actions = {completed(in.actions[0], now)}; in.hasGoal = false; },
         Step::addGoal, "Set a goal to measure progress", "Add Goal"},
        {"one overdue", [](auto& in) { in.actions.append(overdue(in.product.id, "Late")); },
         Step::restartPlan, "1 action is overdue. Pick up where you left off", "Restart from Today"},
        {"two overdue, unscheduled not counted",
         [](auto& in) {
             in.actions.append(overdue(in.product.id, "Late"));
             in.actions.append(overdue(in.product.id, "Later"));
             in.actions.append(completed(overdue(in.product.id, "Done late"), now));
         },
         Step::restartPlan, "2 actions are overdue. Pick up where you left off", "Restart from Today"},
        {"post candidate", [](auto& in) { in.actions.append(action(in.product.id, "Show the tide table", "TikTok")); },
         Step::makePost, "Turn \u201CShow the tide table\u201D into a ready-to-post carousel for TikTok", "Make the Post"},
        {"candidate through its title keeps the empty channel",
         [](auto& in) { in.actions.append(action(in.product.id, "Post on Reddit", "")); },
         Step::makePost, "Turn \u201CPost on Reddit\u201D into a ready-to-post carousel for ", "Make the Post"},
        {"no goal", [](auto& in) { in.hasGoal = false; }, Step::addGoal, "Set a goal to measure progress", "Add Goal"},
        {"everything done", [](auto&) {}, std::nullopt},
        {"without measurements no goal card", [](auto& in) { in.hasGoal = std::nullopt; }, std::nullopt},
    };
    for (const Case& c : cases) {
        ProductNextStep::Inputs in = complete();
        c.arrange(in);
        const std::optional<ProductNextStep::Card> card = ProductNextStep::choose(in);
        ASSERT_EQ(card.has_value(), c.step.has_value()) << c.name;
        if (!card)
            continue;
        EXPECT_EQ(card->step, *c.step) << c.name;
        EXPECT_EQ(card->title, QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(card->button, QString::fromUtf8(c.button)) << c.name;
        EXPECT_EQ(card->running, c.running) << c.name;
    }
}

TEST(ProductNextStep, OffersTheBestCandidateAndMovesOnOnceItHasAPost)
{
    ProductNextStep::Inputs in = complete();
    GrowthAction low = withPriority(action(in.product.id, "Low", "Instagram", at("2025-01-01T00:00:00Z")), 3);
    GrowthAction high = withPriority(action(in.product.id, "High", "Instagram", at("2025-03-10T00:00:00Z")), 1);
    in.actions = {low, high};
    EXPECT_EQ(ProductNextStep::choose(in)->candidate, high);
    in.actions = {low, withPost(high)};
    EXPECT_EQ(ProductNextStep::choose(in)->candidate, low);
}

} // namespace
