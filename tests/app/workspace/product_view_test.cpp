#include "workspace/product_view.h"

#include "data/action_store.h"
#include "data/product_store.h"
#include "host/router.h"
#include "kit/activity_indicator.h"
#include "kit/next_step.h"
#include "kit/page.h"
#include "kit/plain_button.h"
#include "kit/text_label.h"
#include "research/plan_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"
#include "workspace/action_row.h"
#include "workspace/channels_tab.h"
#include "workspace/details_tab.h"
#include "workspace/finding_card.h"

#include "research/finding_sheet.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/app/workspace/workspace_fixture.h"
#include "tests/support/event_wait.h"
#include "tests/support/scripted_provider.h"
#include "view_pictures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <future>

using namespace Quillstar;
using namespace WorkspaceTest;
using TestSupport::HttpAnswer;
using Confirmation = ProductScreen::Confirmation;

namespace {

const QSCore::Date now = at("2025-03-20T12:00:00Z");

template <class T>
QList<T*> visible(QWidget* root, const char* objectName = nullptr)
{
    QList<T*> found;
    for (T* widget : root->findChildren<T*>(objectName ? QString::fromLatin1(objectName) : QString())) {
        if (widget->isVisibleTo(root))
            found.append(widget);
    }
    return found;
}

QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// The product screen over real stores in a temporary data folder, shown offscreen.
struct Screen {
    explicit Screen(Product p = ResearchTest::product())
    {
        EXPECT_TRUE(products.save(p));
        product = p;
    }

    ProductView& view()
    {
        if (!m_view) {
            ProductView::Hooks hooks;
            hooks.openLink = [this](const QUrl& url) { opened.append(url); };
            hooks.copy = [this](const QString& text) { copied.append(text); };
            hooks.now = [] { return now; };
            m_view = std::make_unique<ProductView>(
                product, ProductScreen::Shared{&router, &actions, &research, &plans, route.settings.get(), &route.usage,
                                      &schedules},
                products, hooks);
            m_view->resize(900, 900);
            m_view->show();
        }
        return *m_view;
    }

    // Waits for the view's rebuild after a store change.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    ResearchTest::VendorRoute route;
    Router router;
    ProductStore products{route.folder.path("products.json")};
    ActionStore actions{route.folder.path("actions.json")};
    ResearchStore research{route.folder.path("research.json"), [] { return now; }};
    PlanStore plans;
    ScheduleStore schedules{route.folder.path("schedules.json")};
    Product product;
    QList<QUrl> opened;
    QStringList copied;

private:
    std::unique_ptr<ProductView> m_view;
};

// An AI job that runs until the test lets it end, then fails.
struct HeldJob {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::shared_ptr<TestSupport::ScriptedProvider> provider = std::make_shared<TestSupport::ScriptedProvider>(
        QSCore::AIConnection{}, QSAgents::ProviderAvailability::ready({}),
        [released = released](const QSAgents::AgentRequest&,
                              const QSCore::CancelToken&) -> QSAgents::AgentResult<QSAgents::AgentResponse> {
            released.wait();
            return QSAgents::AgentError::failed(QStringLiteral("The vendor is down."));
        });
};

// The texts of the Plan tab's empty state, top to bottom.
QStringList emptyStateTexts(QWidget* root)
{
    QStringList texts;
    if (QWidget* empty = root->findChild<QWidget*>(QStringLiteral("emptyState")))
        for (TextLabel* label : empty->findChildren<TextLabel*>())
            texts.append(label->text());
    return texts;
}

QPushButton* confirmButton(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

TEST(ProductView, ResearchChannelsEndToEndShowsFindingsAndGeneratesAPlan)
{
    Screen s;
    ProductView& view = s.view();
    NextStep* next = view.findChild<NextStep*>(QStringLiteral("nextStep"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->button()->text(), "Research Channels");
    QTest::mouseClick(next->button(), Qt::LeftButton);
    EXPECT_EQ(s.router.tab(), ProductTab::channels);
    QMessageBox* confirm = view.alert(Confirmation::research);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), "Research this product?");
    EXPECT_TRUE(confirm->informativeText().contains(s.route.settings->label()));

    s.route.host.server.enqueue(HttpAnswer::json(WorkspaceTest::researchAnswer()));
    QTest::mouseClick(confirmButton(confirm, QStringLiteral("Research")), Qt::LeftButton);
    EXPECT_TRUE(s.research.running());
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !s.research.running(); }));
    s.settle();
    // The Channels tab shows the new finding.
    ChannelsTab* channels = view.findChild<ChannelsTab*>();
    ASSERT_TRUE(channels);
    bool shown = false;
    for (FindingCard* card : channels->cards())
        shown |= card->finding().name == "Sea Kayak Forum";
    EXPECT_TRUE(shown);

    // Selected for the plan, the next step creates the plan after its confirmation.
    s.research.setStatus(s.research.findings().front(), ResearchStatus::planned);
    s.settle();
    next = view.findChild<NextStep*>(QStringLiteral("nextStep"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->button()->text(), "Create Plan");
    QTest::mouseClick(next->button(), Qt::LeftButton);
    EXPECT_EQ(s.router.tab(), ProductTab::plan);
    confirm = view.alert(Confirmation::plan);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), "Create a plan?");
    s.route.host.server.enqueue(HttpAnswer::json(WorkspaceTest::planAnswer()));
    QTest::mouseClick(confirmButton(confirm, QStringLiteral("Create Plan")), Qt::LeftButton);
    s.settle();
    ASSERT_TRUE(view.planTab());
    EXPECT_FALSE(view.planTab()->createPlanButton()->isEnabled());
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !s.plans.running(); }));
    ASSERT_TRUE(s.plans.preview());
    EXPECT_EQ(s.plans.preview()->actions.front().title, "Answer three questions");
    s.settle();
    EXPECT_TRUE(view.planTab()->createPlanButton()->isEnabled());
}

TEST(ProductView, WhileAJobRunsTheCardAndThePlanSaySo)
{
    Screen s;
    ProductView& view = s.view();
    const auto card = [&] { return view.findChild<NextStep*>(QStringLiteral("nextStep")); };
    const QStringList idlePlan{u"No actions yet"_qs, u"Create a four-week plan from your selected channels, or add an action yourself."_qs};
    ASSERT_TRUE(card());
    EXPECT_TRUE(visible<ActivityIndicator>(card()).isEmpty());

    struct Job {
        const char* name;
        std::function<void(HeldJob&)> start;
        std::function<bool()> running;
        const char* button;
        QStringList planWhileRunning;
    };
    const Job jobs[] = {
        {"research", [&](HeldJob& job) { ASSERT_TRUE(s.research.run(s.product, job.provider)); },
         [&] { return s.research.running(); }, "Research Channels", idlePlan},
        {"plan", [&](HeldJob& job) { s.plans.generate(s.product, s.research.findings(), job.provider); },
         [&] { return s.plans.running(); }, "Create Plan",
         {u"Making a plan…"_qs, u"A four-week plan is being made from the selected channels. You review its actions before they are added."_qs}},
    };
    for (const Job& job : jobs) {
        SCOPED_TRACE(job.name);
        if (QString::fromLatin1(job.name) == u"plan"_qs) {
            ASSERT_TRUE(s.research.save(ResearchTest::finding(s.product.id, "Sea Kayak Forum", ResearchStatus::planned)));
            s.settle();
        }
        ASSERT_TRUE(card());
        EXPECT_EQ(card()->button()->text(), QString::fromLatin1(job.button));
        EXPECT_EQ(emptyStateTexts(&view), idlePlan);

        HeldJob held;
        job.start(held);
        s.settle();
        ASSERT_TRUE(card());
        EXPECT_TRUE(card()->running());
        EXPECT_FALSE(card()->button()->isEnabled());
        // The card turns a wheel, not a bar that reads as finished.
        EXPECT_EQ(visible<ActivityIndicator>(card()).size(), 1);
        EXPECT_TRUE(visible<QProgressBar>(card()).isEmpty());
        EXPECT_EQ(emptyStateTexts(&view), job.planWhileRunning);
        ViewPictures::take(view, QStringLiteral("product-%1-running").arg(QString::fromLatin1(job.name)));

        held.release.set_value();
        ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !job.running(); }));
        s.settle();
        ASSERT_TRUE(card());
        EXPECT_FALSE(card()->running());
        EXPECT_TRUE(visible<ActivityIndicator>(card()).isEmpty());
        EXPECT_EQ(emptyStateTexts(&view), idlePlan);
    }
}

TEST(ProductView, RestartAsksFirstThenReschedulesAndSelectsThePlanTab)
{
    Screen s;
    GrowthAction late = inWeek(action(s.product.id, "Late"), 1);
    late.planStart = at("2025-03-01T00:00:00Z");
    ASSERT_TRUE(s.actions.save(late));
    ASSERT_TRUE(s.research.save(ResearchTest::finding(s.product.id, "Forum", ResearchStatus::planned)));
    ProductView& view = s.view();

    QPushButton* restart = view.findChild<QPushButton*>(QStringLiteral("restartButton"));
    ASSERT_TRUE(restart);
    QTest::mouseClick(restart, Qt::LeftButton);
    QMessageBox* confirm = view.alert(Confirmation::restart);
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), "Restart the plan from today?");
    EXPECT_TRUE(confirm->informativeText().startsWith(u"1 unfinished action will be rescheduled."));

    // "Cancel" changes nothing.
    QTest::mouseClick(confirmButton(confirm, QStringLiteral("Cancel")), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.actions.actions().front(), late);

    view.screen().ask(Confirmation::restart);
    confirm = view.alert(Confirmation::restart);
    ASSERT_TRUE(confirm);
    s.router.setTab(ProductTab::details);
    QTest::mouseClick(confirmButton(confirm, QStringLiteral("Restart Plan")), Qt::LeftButton);
    s.settle();
    EXPECT_EQ(s.router.tab(), ProductTab::plan);
    EXPECT_EQ(s.actions.actions().front().planStart, at("2025-03-20T00:00:00Z"));
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("restartButton")));
}

TEST(ProductView, MoreMenuOffersRestartOnlyForScheduledWorkAndHandsDeletionToTheWindow)
{
    Screen s;
    ASSERT_TRUE(s.actions.save(action(s.product.id, "Unscheduled")));
    ProductView& view = s.view();
    EXPECT_EQ(view.moreButton()->toolTip(), "More actions for Tidepool");
    EXPECT_EQ(menuTexts(view.moreMenu()), (QStringList{"Edit Product", "Make a Post\u2026", "---", "Delete Product\u2026"}));

    ASSERT_TRUE(s.actions.save(inWeek(action(s.product.id, "Week two"), 2)));
    s.settle();
    QMenu* menu = view.moreMenu();
    EXPECT_EQ(menuTexts(menu),
              (QStringList{"Edit Product", "Make a Post\u2026", "Restart Plan from Today\u2026", "---", "Delete Product\u2026"}));
    menu->actions().at(2)->trigger();
    ASSERT_TRUE(view.alert(Confirmation::restart));
    view.alert(Confirmation::restart)->reject();
    s.settle();
    EXPECT_FALSE(view.screen().asking(Confirmation::restart));

    view.moreMenu()->actions().last()->trigger();
    EXPECT_EQ(s.router.deleting(), s.product);
    EXPECT_EQ(s.products.products().size(), 1);
}

TEST(ProductView, HeaderLinksOnlyForUsableAddresses)
{
    Product p = ResearchTest::product();
    p.website = QStringLiteral("ftp://tidepool.example");
    p.links = QList<ProductLink>{{QSCore::newUuid(), QString(), QStringLiteral("apps.apple.com/app/id1")},
                                 {QSCore::newUuid(), QStringLiteral("Mirror"), QStringLiteral("ftp://mirror.example")}};
    Screen s(p);
    ProductView& view = s.view();
    EXPECT_TRUE(visible<QToolButton>(&view, "websiteLink").isEmpty());
    const QList<QToolButton*> links = visible<QToolButton>(&view, "productLink");
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.front()->text(), "App Store");
    QTest::mouseClick(links.front(), Qt::LeftButton);
    EXPECT_EQ(s.opened, QList<QUrl>{QUrl(QStringLiteral("https://apps.apple.com/app/id1"))});
}

TEST(ProductView, ActionRowsListOnlyUsableCampaignLinksAndOpenThem)
{
    Screen s;
    GrowthAction unusable = action(s.product.id, "Unusable link", "Forum");
    unusable.campaignURL = QStringLiteral("https://me:secret@tidepool.example/");
    GrowthAction usable = action(s.product.id, "Usable link", "Forum", at("2025-03-02T10:00:00Z"));
    usable.campaignURL = QStringLiteral("HTTPS://tidepool.example/?utm_source=forum");
    usable.publishedURL = QStringLiteral("ftp://files.example/");
    ASSERT_TRUE(s.actions.save(unusable));
    ASSERT_TRUE(s.actions.save(usable));
    ProductView& view = s.view();

    QList<ActionRow*> rows = visible<ActionRow>(&view);
    ASSERT_EQ(rows.size(), 2);
    // Without details the main button opens the editor and the row does not expand.
    EXPECT_EQ(rows[0]->action().title, "Unusable link");
    EXPECT_TRUE(visible<QToolButton>(rows[0], "disclosure").isEmpty());
    QTest::mouseClick(rows[0]->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(s.router.sheet());
    EXPECT_EQ(*s.router.sheet(), AppSheet::action(unusable));

    QTest::mouseClick(rows[1]->mainButton(), Qt::LeftButton);
    s.settle();
    rows = visible<ActionRow>(&view);
    const QList<QToolButton*> links = visible<QToolButton>(rows[1], "link");
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.front()->text(), "Campaign link");
    QTest::mouseClick(links.front(), Qt::LeftButton);
    EXPECT_EQ(s.opened, QList<QUrl>{QUrl(*usable.campaignURL)});
}

// Unfolded notes read at 4.5:1 on the row in either appearance.
TEST(ProductView, UnfoldedNotesAreReadableInBothAppearances)
{
    Screen s;
    GrowthAction noted = action(s.product.id, "Answer questions", "Forum");
    noted.notes = QStringLiteral("Members ask for tide tables before every trip.");
    ASSERT_TRUE(s.actions.save(noted));
    ProductView& view = s.view();
    QTest::mouseClick(visible<ActionRow>(&view).front()->mainButton(), Qt::LeftButton);
    s.settle();
    const QLabel* notes = nullptr;
    for (const QLabel* label : visible<QLabel>(visible<ActionRow>(&view).front()))
        if (label->text() == noted.notes)
            notes = label;
    ASSERT_TRUE(notes);
    for (const auto mode : {Appearance::Mode::light, Appearance::Mode::dark}) {
        const ShellTest::AppearanceScope appearance(mode);
        s.settle();
        const QImage picture = view.grab(QRect(notes->mapTo(&view, QPoint(0, 0)), notes->size())).toImage();
        EXPECT_GE(ShellTest::inkContrast(picture), 4.5) << (mode == Appearance::Mode::dark ? "dark" : "light");
    }
}

TEST(ProductView, TickingARowCompletesItThroughTheStore)
{
    Screen s;
    ASSERT_TRUE(s.actions.save(action(s.product.id, "Newsletter", "Email")));
    ProductView& view = s.view();
    QList<ActionRow*> rows = visible<ActionRow>(&view);
    ASSERT_EQ(rows.size(), 1);
    QTest::mouseClick(rows.front()->checkbox(), Qt::LeftButton);
    s.settle();
    const GrowthAction done = s.actions.actions().front();
    EXPECT_TRUE(done.isComplete);
    EXPECT_EQ(done.completedAt, now);
    // It moved into the closed completed group.
    EXPECT_TRUE(visible<ActionRow>(&view).isEmpty());
    QToolButton* completed = view.findChild<QToolButton*>(QStringLiteral("completedToggle"));
    ASSERT_TRUE(completed);
    EXPECT_EQ(completed->text(), "Completed (1)");
}

TEST(ProductView, LongPlansBuildTheirRowsAsThePageScrollsToThem)
{
    Screen s;
    QList<GrowthAction> plan;
    for (int i = 0; i < 300; ++i)
        plan.append(inWeek(action(s.product.id, "Step", "Forum", now.addingSeconds(i)), 1 + i % 4));
    ASSERT_TRUE(s.actions.addPlan(plan));
    ProductView& view = s.view();
    s.settle();
    PlanTab* tab = view.planTab();
    ASSERT_TRUE(tab);
    const int first = tab->builtRows();
    EXPECT_LT(first, tab->totalRows() / 2);
    EXPECT_GT(first, 0);

    // Scrolling to the end builds the next rows, until all are there.
    QScrollBar* bar = view.page()->verticalScrollBar();
    for (int step = 0; step < 100 && tab->builtRows() < tab->totalRows(); ++step) {
        bar->setValue(bar->maximum());
        s.settle();
    }
    const int shown = tab->totalRows();
    EXPECT_EQ(tab->builtRows(), shown);

    // A change rebuilds the tab with as many rows as were shown, so the page does not jump.
    ASSERT_TRUE(s.actions.save(action(s.product.id, "One more")));
    s.settle();
    ASSERT_TRUE(view.planTab());
    EXPECT_GE(view.planTab()->builtRows(), shown);
}

TEST(ProductView, EmptyPlanShowsItsEmptyStateAndAddsActionsThroughTheEditor)
{
    Screen s;
    ProductView& view = s.view();
    ASSERT_TRUE(view.planTab());
    EXPECT_EQ(visible<QWidget>(&view, "emptyState").size(), 1);
    EXPECT_FALSE(view.findChild<QPushButton*>(QStringLiteral("restartButton")));
    EXPECT_EQ(menuTexts(view.planTab()->postMenu()), (QStringList{"---", "New Post…"}));

    QTest::mouseClick(view.findChild<QPushButton*>(QStringLiteral("addActionButton")), Qt::LeftButton);
    ASSERT_TRUE(s.router.sheet());
    const GrowthAction fresh = s.router.sheet()->actionSubject();
    EXPECT_EQ(fresh.productID, s.product.id);
    EXPECT_EQ(fresh.createdAt, now);
    EXPECT_TRUE(fresh.title.isEmpty());
    EXPECT_TRUE(s.actions.actions().isEmpty()); // nothing stored until the editor saves

    // All completed: no empty state, a closed completed group.
    ASSERT_TRUE(s.actions.save(completed(action(s.product.id, "Done"), now)));
    s.settle();
    EXPECT_TRUE(visible<QWidget>(&view, "emptyState").isEmpty());
    EXPECT_TRUE(visible<ActionRow>(&view).isEmpty());
    QToolButton* group = view.findChild<QToolButton*>(QStringLiteral("completedToggle"));
    ASSERT_TRUE(group);
    QTest::mouseClick(group, Qt::LeftButton);
    s.settle();
    EXPECT_EQ(visible<ActionRow>(&view).size(), 1);
}

TEST(ProductView, DetailsTabShowsStoredValuesAndPlaceholders)
{
    Product p = ResearchTest::product();
    p.audience = QStringLiteral("  ");
    p.details = QString();
    p.links = QList<ProductLink>{{QSCore::newUuid(), QStringLiteral(" Store "), QStringLiteral("tidepool.example/store")}};
    const QList<DetailsTab::Row> rows = DetailsTab::rows(p);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[1], (DetailsTab::Row{QStringLiteral("Store"), QStringLiteral("https://tidepool.example/store")}));
    EXPECT_EQ(rows[3].value, "  ");

    Screen s(p);
    s.router.setTab(ProductTab::details);
    ProductView& view = s.view();
    QStringList values;
    for (QLabel* label : visible<QLabel>(&view, "value"))
        values.append(label->text());
    EXPECT_EQ(values, (QStringList{"https://tidepool.example", "https://tidepool.example/store", "Not set", "  ",
                                   "100 paying users", "Not set"}));
    EXPECT_FALSE(view.findChild<QToolButton*>(QStringLiteral("contextToggle")));
}

} // namespace

TEST(ProductView, ChannelsTabOpensTheFindingAndScheduleSheetsAndUsableLinks)
{
    Screen s;
    ResearchFinding finding;
    finding.id = QUuid::createUuid();
    finding.productID = s.product.id;
    finding.name = QStringLiteral("Sea Kayak Forum");
    finding.sourceURL = QStringLiteral("https://seakayak.example/forum");
    finding.researchedAt = now;
    ASSERT_TRUE(s.research.save(finding));
    s.router.setTab(ProductTab::channels);
    ProductView& view = s.view();
    view.rebuildNow();
    ChannelsTab* channels = view.findChild<ChannelsTab*>();
    ASSERT_TRUE(channels);
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("channelsTabPlaceholder")));

    QTest::mouseClick(channels->addChannelButton(), Qt::LeftButton);
    ASSERT_TRUE(s.router.sheet());
    EXPECT_EQ(s.router.sheet()->kind(), AppSheet::Kind::finding);
    EXPECT_EQ(FindingSheet::subject(*s.router.sheet()).productID, s.product.id);
    EXPECT_NE(FindingSheet::subject(*s.router.sheet()).id, finding.id);

    QTest::mouseClick(channels->scheduleButton(), Qt::LeftButton);
    ASSERT_TRUE(s.router.sheet());
    EXPECT_EQ(s.router.sheet()->kind(), AppSheet::Kind::schedule);
    EXPECT_EQ(s.router.sheet()->productSubject().id, s.product.id);

    ASSERT_EQ(channels->cards().size(), 1);
    FindingCard* card = channels->cards().front();
    ASSERT_TRUE(card->sourceLink());
    QTest::mouseClick(card->sourceLink(), Qt::LeftButton);
    EXPECT_EQ(s.opened, QList<QUrl>{QUrl(finding.sourceURL)});

    QTest::mouseClick(channels->researchButton(), Qt::LeftButton);
    EXPECT_TRUE(view.alert(Confirmation::research));
}
