#include "workspace/product_screen.h"

#include "data/action_store.h"
#include "host/router.h"
#include "research/plan_store.h"
#include "research/research_store.h"

#include "tests/app/workspace/workspace_fixture.h"
#include "tests/support/event_wait.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace Quillstar;
using namespace WorkspaceTest;
using TestSupport::HttpAnswer;
using Confirmation = ProductScreen::Confirmation;

namespace {

const QSCore::Date now = at("2025-03-20T12:00:00Z");

// The product screen over real stores in a temporary data folder, researching
// and planning through the real HTTPS providers against a loopback vendor.
struct Screen {
    explicit Screen(Product p = ResearchTest::product())
        : product(std::move(p)), screen(product, {&router, &actions, &research, &plans, route.settings.get(), &route.usage},
                                         [] { return now; })
    {
    }

    ResearchTest::VendorRoute route;
    Router router;
    ActionStore actions{route.folder.path("actions.json")};
    ResearchStore research{route.folder.path("research.json"), [] { return now; }};
    PlanStore plans;
    Product product;
    ProductScreen screen;
};

TEST(ProductScreen, ResearchChannelsEndToEndThroughItsConfirmationToAPlanPreview)
{
    Screen s;
    EXPECT_EQ(s.screen.nextStep()->button, "Research Channels");
    s.screen.runNextStep();
    EXPECT_EQ(s.router.tab(), ProductTab::channels);
    ASSERT_TRUE(s.screen.asking(Confirmation::research));
    const ProductScreen::Alert alert = s.screen.alert(Confirmation::research);
    EXPECT_EQ(alert.title, "Research this product?");
    EXPECT_EQ(alert.confirm, "Research");
    EXPECT_EQ(alert.message, "The product name, description, website and other links, audience and goal will be sent to "
                                 + s.route.settings->label()
                                 + ". The provider will search the public web. API usage may incur charges.");

    s.route.host.server.enqueue(HttpAnswer::json(WorkspaceTest::researchAnswer()));
    s.screen.answer(Confirmation::research, true);
    EXPECT_FALSE(s.screen.asking(Confirmation::research));
    EXPECT_TRUE(s.research.running());
    EXPECT_TRUE(s.screen.nextStep()->running);
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !s.research.running(); }));
    ASSERT_EQ(s.screen.findings().size(), 2);
    EXPECT_EQ(s.screen.findings().front().name, "Sea Kayak Forum");

    // On the Channels tab, with nothing selected, no card stands in the way.
    EXPECT_FALSE(s.screen.nextStep());
    s.research.setStatus(s.screen.findings().front(), ResearchStatus::planned);
    const std::optional<ProductNextStep::Card> plan = s.screen.nextStep();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->button, "Create Plan");
    s.screen.runNextStep();
    EXPECT_EQ(s.router.tab(), ProductTab::plan);
    ASSERT_TRUE(s.screen.asking(Confirmation::plan));
    EXPECT_TRUE(s.screen.alert(Confirmation::plan).message.contains(s.route.settings->planningLabel()));

    s.route.host.server.enqueue(HttpAnswer::json(WorkspaceTest::planAnswer()));
    s.screen.answer(Confirmation::plan, true);
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !s.plans.running(); }));
    ASSERT_TRUE(s.plans.preview()) << s.plans.errorMessage().value_or(QString()).toStdString();
    ASSERT_EQ(s.plans.preview()->actions.size(), 1);
    EXPECT_EQ(s.plans.preview()->actions.front().title, "Answer three questions");
    // Only the selected finding went to the vendor.
    const QString prompt = TestSupport::jsonBody(s.route.host.received(1)).value(u"messages")[0][u"content"].toString();
    EXPECT_TRUE(prompt.contains(u"Sea Kayak Forum"));
    EXPECT_FALSE(prompt.contains(u"Paddle Instagram"));
    // Nothing is stored before the review.
    EXPECT_TRUE(s.screen.actions().isEmpty());
}

TEST(ProductScreen, WithoutAConnectionNothingStartsAndTheStoreSaysWhy)
{
    Screen s;
    UserDefaults defaults{s.route.folder.path("unset-defaults.json")};
    AISettings unset(defaults,
                     QSAgents::APIKeyStore(QString::fromLatin1(QSAgents::aiKeyService), std::make_shared<QSAgents::MemorySecretStore>()),
                     ProviderConstructors{});
    ProductScreen screen(s.product, {&s.router, &s.actions, &s.research, &s.plans, &unset, &s.route.usage});
    const QString why = unset.provider(s.route.usage).error().description();
    ASSERT_FALSE(why.isEmpty());

    // A cancelled confirmation starts nothing and says nothing.
    screen.ask(Confirmation::research);
    screen.answer(Confirmation::research, false);
    EXPECT_FALSE(s.research.errorMessage());

    screen.ask(Confirmation::research);
    screen.answer(Confirmation::research, true);
    EXPECT_EQ(s.research.errorMessage(), why);
    EXPECT_FALSE(s.research.running());

    // Planning without a planning connection takes the research route, and fails the same way.
    screen.ask(Confirmation::plan);
    screen.answer(Confirmation::plan, true);
    EXPECT_EQ(s.plans.errorMessage(), why);
    EXPECT_FALSE(s.plans.running());
    EXPECT_EQ(s.route.host.server.requestCount(), 0);
}

TEST(ProductScreen, RestartAsksWithTheCountAndAlwaysSelectsThePlanTab)
{
    Screen s;
    s.router.setTab(ProductTab::details);
    // Nothing restartable: the entry is not offered, and a restart still selects the Plan tab.
    ASSERT_TRUE(s.actions.save(action(s.product.id, "No week")));
    EXPECT_FALSE(s.screen.offersRestart());
    s.screen.ask(Confirmation::restart);
    s.screen.answer(Confirmation::restart, true);
    EXPECT_EQ(s.router.tab(), ProductTab::plan);

    GrowthAction late = inWeek(action(s.product.id, "Late"), 2);
    late.planStart = at("2025-02-01T00:00:00Z");
    ASSERT_TRUE(s.actions.save(late));
    EXPECT_TRUE(s.screen.offersRestart());
    EXPECT_EQ(s.screen.alert(Confirmation::restart).title, "Restart the plan from today?");
    EXPECT_EQ(s.screen.alert(Confirmation::restart).message,
              "1 unfinished action will be rescheduled. The earliest unfinished week starts today and later weeks follow in "
              "order. Completed actions and their history are kept.");
    ASSERT_TRUE(s.actions.save(inWeek(action(s.product.id, "Two"), 1)));
    ASSERT_TRUE(s.actions.save(inWeek(action(s.product.id, "Three"), 3)));
    EXPECT_TRUE(s.screen.alert(Confirmation::restart).message.startsWith(u"3 unfinished actions will"));

    s.router.setTab(ProductTab::channels);
    s.screen.ask(Confirmation::restart);
    s.screen.answer(Confirmation::restart, true);
    EXPECT_EQ(s.router.tab(), ProductTab::plan);
    const GrowthAction moved = s.screen.actions().at(1);
    EXPECT_EQ(moved.planStart, at("2025-03-20T00:00:00Z")); // the earliest open week, 1, starts today
    EXPECT_EQ(moved.history->back().kind, "Rescheduled");
}

TEST(ProductScreen, MakePostOpensTheStudioOrFirstMakesASocialPostAction)
{
    Screen s;
    s.router.setTab(ProductTab::details);
    const GrowthAction posted = withPost(action(s.product.id, "Posted", "Forum"));
    s.screen.makePost(posted);
    ASSERT_TRUE(s.router.sheet());
    EXPECT_EQ(*s.router.sheet(), AppSheet::post(posted));
    EXPECT_EQ(s.router.tab(), ProductTab::details);
    EXPECT_TRUE(s.screen.actions().isEmpty());

    // A selected channel that names a platform gives the new action its channel.
    ASSERT_TRUE(s.research.save(ResearchTest::finding(s.product.id, "LinkedIn groups", ResearchStatus::planned)));
    s.screen.makePostFromMenu();
    ASSERT_EQ(s.screen.actions().size(), 1);
    const GrowthAction made = s.screen.actions().front();
    EXPECT_EQ(made.title, "Social post about Tidepool");
    EXPECT_EQ(made.channel, "LinkedIn");
    EXPECT_EQ(made.notes, "Made with Make the Post.");
    EXPECT_EQ(made.createdAt, now);
    EXPECT_FALSE(made.week || made.priority || made.post || made.history);
    EXPECT_EQ(s.router.tab(), ProductTab::plan);
    EXPECT_EQ(*s.router.sheet(), AppSheet::post(made));

    // The menu now offers the candidate it made.
    s.router.setSheet(std::nullopt);
    s.screen.makePostFromMenu();
    EXPECT_EQ(s.screen.actions().size(), 1);
    EXPECT_EQ(*s.router.sheet(), AppSheet::post(made));
}

TEST(ProductScreen, AFailedSaveOfTheNewPostActionChangesNeitherTabNorSheet)
{
    ResearchTest::VendorRoute route;
    route.folder.write(QStringLiteral("actions.json"), "not json");
    Router router;
    ActionStore actions{route.folder.path("actions.json")};
    ResearchStore research{route.folder.path("research.json")};
    PlanStore plans;
    const Product product = ResearchTest::product();
    ProductScreen screen(product, {&router, &actions, &research, &plans, route.settings.get(), &route.usage});
    router.setTab(ProductTab::details);
    screen.makePost(std::nullopt);
    EXPECT_EQ(router.tab(), ProductTab::details);
    EXPECT_FALSE(router.sheet());
    EXPECT_TRUE(actions.errorMessage());
}

TEST(ProductScreen, HeaderMenuEntriesGoThroughTheRouter)
{
    Screen s;
    s.screen.editProduct();
    EXPECT_EQ(*s.router.sheet(), AppSheet::product(s.product));
    s.screen.deleteProduct();
    EXPECT_EQ(s.router.deleting(), s.product);
    // Deleting needs the main window's confirmation: nothing is gone yet.
    EXPECT_TRUE(s.actions.actions().isEmpty());
}

} // namespace
