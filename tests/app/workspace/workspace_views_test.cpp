/*
 * Tests the product screen, its action rows and the sheets they open, mostly by starting the whole
 * application through ShellAppTest and driving widgets with QTest. Products are stored before
 * start(), the product is selected through the router, and widgets are then found by type or
 * object name under the root view. settle() follows each step so that queued updates land before
 * the checks. WorkspaceViewsTest's helpers chain together: startWithAction stores a product,
 * starts, stores one action and opens the screen, and addAction opens the screen and types a title
 * into the editor. One plain test builds ActionRow on its own, case by case.
 */
#include "workspace/action_editor.h"
#include "workspace/action_row.h"
#include "workspace/product_editor.h"
#include "workspace/product_view.h"

#include "companion/tessaryn_handoff_store.h"
#include "companion/tessaryn_send_command.h"
#include "companion/tessaryn_status_line.h"
#include "data/action_store.h"
#include "kit/growing_text_edit.h"
#include "kit/next_step.h"
#include "kit/text_label.h"
#include "measurements/measurement_store.h"
#include "measurements/results_tab.h"
#include "research/campaign_link_view.h"
#include "research/plan_review_view.h"
#include "research/plan_store.h"
#include "studio/post_studio_view.h"
#include "research/research_store.h"
#include "shell/main_window.h"
#include "shell/root_view.h"

#include "tests/app/companion/companion_fixture.h"
#include "tests/app/shell/shell_app_fixture.h"
#include "tests/app/workspace/view_pictures.h"
#include "tests/support/event_wait.h"
#include "tests/support/sample_records.h"
#include "tests/support/scripted_provider.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Quillstar;
using namespace ShellTests;

namespace {

class WorkspaceViewsTest : public ShellAppTest {
protected:
    // Valid only after start(), since the main window exists only from then on.
    RootView* root() { return app->mainWindow()->rootView(); }

    // Selects the product and returns its screen.
    ProductView* openProduct(const Product& product)
    {
        router().setSelection(SidebarItem::product(product.id));
        settle();
        // Returns null when the detail pane does not hold a ProductView.
        return qobject_cast<ProductView*>(root()->detail());
    }

    // A finding of the product, stored already chosen for the plan.
    ResearchFinding storePlannedFinding(const Product& product, const QString& name, const QString& source = {})
    {
        ResearchFinding finding = Samples::finding(product.id, name, ResearchStatus::planned);
        finding.sourceURL = source;
        // The save is checked with EXPECT, so a failed save marks the test failed but the finding
        // is still returned.
        EXPECT_TRUE(environment().research->save(finding));
        return finding;
    }

    GrowthAction storeAction(const Product& product, const QString& title)
    {
        const GrowthAction action = Samples::action(product.id, title);
        EXPECT_TRUE(environment().actions->save(action));
        return action;
    }

    // Starts the application on the product's screen with one action stored.
    ProductView* startWithAction(const Product& product, const QString& title, GrowthAction& action)
    {
        // The product has to be stored before start(). The action is saved after start() through
        // the live store, so the running application sees it.
        storeProducts({product});
        start();
        action = storeAction(product, title);
        return openProduct(product);
    }

    // Opens the product's screen and adds an action through the editor.
    ActionEditor* addAction(const Product& inkwell)
    {
        ProductView* screen = openProduct(inkwell);
        EXPECT_TRUE(screen);
        // On failure this records the problem and returns null, and the caller's ASSERT then stops
        // the test.
        if (!screen)
            return nullptr;
        // The button is found by its object name.
        QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("addActionButton")), Qt::LeftButton);
        settle();
        auto* editor = qobject_cast<ActionEditor*>(root()->sheetDialog());
        EXPECT_TRUE(editor);
        if (editor)
            QTest::keyClicks(editor->titleField(), QStringLiteral("Post the tide table"));
        return editor;
    }
};

// The editor is built and filled through addAction. After confirming, the saved action must exist
// and both the router's sheet and the root view's dialog must be gone.
TEST_F(WorkspaceViewsTest, TheActionEditorClosesOnlyOnceTheStoreSaved)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    ActionEditor* editor = addAction(inkwell);
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(environment().actions->actions().size(), 1);
    EXPECT_EQ(environment().actions->actions().front().title, "Post the tide table");
    EXPECT_FALSE(router().sheet());
    EXPECT_FALSE(root()->sheetDialog());
}

TEST_F(WorkspaceViewsTest, AFailedSaveKeepsTheEditorOpenWithItsEdits)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    // An actions.json that cannot be parsed makes the save fail, which sets the store's
    // errorMessage.
    writeFile(QStringLiteral("actions.json"), "not actions");
    start();
    ActionEditor* editor = addAction(inkwell);
    ASSERT_TRUE(editor);
    QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(router().sheet());
    // The same editor object is still the open dialog and still holds its typed title.
    EXPECT_EQ(root()->sheetDialog(), editor);
    EXPECT_EQ(editor->titleField()->toPlainText(), "Post the tide table");
    EXPECT_TRUE(environment().actions->errorMessage());
}

TEST_F(WorkspaceViewsTest, EachPublishedPlanOpensItsReviewSheetAndClosingItClearsThePreview)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    const ResearchFinding finding =
        storePlannedFinding(inkwell, QStringLiteral("Pen Pals Forum"), QStringLiteral("https://penpals.example/forum"));
    const QJsonObject proposal{{QStringLiteral("title"), QStringLiteral("Answer three questions")},
                               {QStringLiteral("channel"), finding.name},
                               {QStringLiteral("reason"), QStringLiteral("Letter writers gather there")},
                               {QStringLiteral("draft"), QStringLiteral("Hello")},
                               {QStringLiteral("isEmailDraft"), false},
                               {QStringLiteral("sourceURL"), finding.sourceURL},
                               {QStringLiteral("week"), 1},
                               {QStringLiteral("priority"), 1},
                               {QStringLiteral("delegatable"), false}};
    // The same shape of payload as planAnswer, but aimed at the finding stored here.
    const QByteArray plan =
        QJsonDocument(QJsonObject{{QStringLiteral("actions"), QJsonArray{proposal}}}).toJson(QJsonDocument::Compact);
    // The scripted provider returns this same plan for every request, so both runs below get
    // identical proposals.
    const auto provider = std::make_shared<TestSupport::ScriptedProvider>(
        QSCore::AIConnection{}, QSAgents::ProviderAvailability::ready({}),
        [plan](const QSAgents::AgentRequest&, const QSCore::CancelToken&) -> QSAgents::AgentResult<QSAgents::AgentResponse> {
            return TestSupport::answer(plan);
        });
    PlanStore& plans = *environment().plans;
    // The review sheet is looked up by object name on each call, because each run opens a new
    // sheet.
    const auto review = [this] { return app->mainWindow()->findChild<PlanReviewView*>(QStringLiteral("planReviewSheet")); };

    // Cancelled: nothing stored, the preview goes.
    plans.generate(inkwell, {finding}, provider);
    // Waits until the run ends, then settles so the review sheet can appear.
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !plans.running(); }));
    settle();
    PlanReviewView* first = review();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // reject() stands for cancelling the sheet.
    first->reject();
    settle();
    // Cancelling drops the preview and stores no actions.
    EXPECT_FALSE(plans.preview());
    EXPECT_FALSE(review());
    EXPECT_TRUE(environment().actions->actions().isEmpty());

    // A new run opens a fresh sheet; confirming adds the chosen actions.
    plans.generate(inkwell, {finding}, provider);
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !plans.running(); }));
    settle();
    PlanReviewView* second = review();
    ASSERT_TRUE(second);
    // Confirming adds the proposed action to the store and clears the preview.
    QTest::mouseClick(second->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(plans.preview());
    EXPECT_FALSE(review());
    ASSERT_EQ(environment().actions->actions().size(), 1);
    EXPECT_EQ(environment().actions->actions().front().title, "Answer three questions");
}

TEST_F(WorkspaceViewsTest, MakeAPostOpensTheStudioOverTheResearchStore)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    storePlannedFinding(inkwell, QStringLiteral("The pen subreddit"));
    ProductView* screen = openProduct(inkwell);
    ASSERT_TRUE(screen);
    QAction* makePost = nullptr;
    for (QAction* entry : screen->moreMenu()->actions())
        makePost = entry->text() == QStringLiteral("Make a Post\u2026") ? entry : makePost;
    ASSERT_TRUE(makePost);
    makePost->trigger();
    settle();
    ASSERT_TRUE(router().sheet());
    EXPECT_EQ(router().sheet()->kind(), AppSheet::Kind::post);
    auto* studio = qobject_cast<PostStudioView*>(root()->sheetDialog());
    ASSERT_TRUE(studio);
    // The planned finding reaches the studio through the research store.
    EXPECT_TRUE(studio->studio().plannedIDs().contains(QStringLiteral("reddit")));
}

TEST_F(WorkspaceViewsTest, ActionRowsCarryTheHandoffStatusLineAndOfferSendingToTessaryn)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    GrowthAction action;
    ProductView* screen = startWithAction(inkwell, QStringLiteral("Write the changelog"), action);
    ASSERT_TRUE(screen);
    // The row is found by object name under the product screen.
    auto* row = screen->findChild<ActionRow*>(QStringLiteral("actionRow"));
    ASSERT_TRUE(row);
    // Never handed over: the line is there but hides itself.
    auto* line = row->findChild<TessarynStatusLine*>();
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isVisibleTo(row));

    // The menu is created with no parent, so the unique_ptr owns and deletes it.
    std::unique_ptr<QMenu> menu(row->makeContextMenu(nullptr));
    QAction* send = nullptr;
    for (QAction* entry : menu->actions())
        send = entry->text() == QStringLiteral("Send to Tessaryn\u2026") ? entry : send;
    ASSERT_TRUE(send);
    send->trigger();
    settle();
    ASSERT_TRUE(router().sheet());
    EXPECT_EQ(router().sheet()->kind(), AppSheet::Kind::sendToTessaryn);
    // The sheet's subject is the stored action, matched by id.
    EXPECT_EQ(router().sheet()->actionSubject().id, action.id);

    // Neither a completed action nor one the companion already follows is offered; a failed match is.
    struct Case {
        bool complete;
        std::optional<TessarynHandoffStatus> status;
        bool offered;
    };
    // A completed action and an action that is waiting are not offered. An unmatched action is
    // offered again.
    for (const Case& c : {Case{true, std::nullopt, false}, Case{false, TessarynHandoffStatus::waiting, false},
                          Case{false, TessarynHandoffStatus::unmatched, true}}) {
        GrowthAction shown = action;
        shown.isComplete = c.complete;
        ActionRow::Callbacks callbacks;
        callbacks.sendToTessaryn = [] {};
        callbacks.tessarynStatus = [c] { return c.status; };
        // Each case builds its own standalone row, whose menu then replaces the one held by menu.
        ActionRow other(shown, false, callbacks);
        menu.reset(other.makeContextMenu(nullptr));
        bool offered = false;
        for (QAction* entry : menu->actions())
            offered |= entry->text() == QStringLiteral("Send to Tessaryn\u2026");
        // On failure this prints the case. An absent status prints as the number for unmatched.
        EXPECT_EQ(offered, c.offered) << c.complete << int(c.status.value_or(TessarynHandoffStatus::unmatched));
    }
}

TEST(ActionRow, TheHandoffButtonInvitesSendingOrTellsWhatTessarynCouldDo)
{
    GrowthAction action;
    action.id = QUuid::createUuid();
    action.title = QStringLiteral("Record a demo clip");
    action.channel = QStringLiteral("Website");
    struct Case {
        const char* name;
        bool delegatable;
        bool available;
        bool complete;
        std::optional<TessarynHandoffStatus> status;
        const char* text; // no button when null
        const char* help;
        QString accessibleName;
    };
    // Only "send" and "teaser" show a button. Both need a delegatable, incomplete action with no
    // status, and available decides which of the two texts appears.
    const Case cases[] = {
        {"send", true, true, false, std::nullopt, "Send to Tessaryn",
         "Add this as a recommendation in Tessaryn, where a coding agent can do it", "Send Record a demo clip to Tessaryn"},
        {"teaser", true, false, false, std::nullopt, "Tessaryn can do this", "See how Tessaryn could do this for you",
         "Learn how Tessaryn could do Record a demo clip"},
        {"not delegatable", false, true, false, std::nullopt, nullptr, nullptr, {}},
        {"already sent", true, true, false, TessarynHandoffStatus::waiting, nullptr, nullptr, {}},
        {"failed match", true, true, false, TessarynHandoffStatus::unmatched, nullptr, nullptr, {}},
        {"complete", true, true, true, std::nullopt, nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrowthAction shown = action;
        shown.isComplete = c.complete;
        int sent = 0;
        ActionRow::Callbacks callbacks;
        callbacks.sendToTessaryn = [&sent] { ++sent; };
        callbacks.tessarynStatus = [c] { return c.status; };
        callbacks.edit = [] {};
        // The last argument is {delegatable, available}, in that order.
        ActionRow row(shown, false, callbacks, {c.delegatable, c.available});
        // A fixed width keeps the row's layout and its pictures the same from case to case.
        row.setFixedWidth(620);
        auto* button = row.findChild<QToolButton*>(QStringLiteral("handoffButton"));
        if (!c.text) {
            EXPECT_EQ(button, nullptr);
            continue;
        }
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), c.text);
        EXPECT_EQ(button->toolTip(), c.help);
        EXPECT_EQ(button->accessibleName(), c.accessibleName);
        EXPECT_FALSE(button->icon().isNull());
        // take shows the row, draws it in both appearances and leaves the light one applied.
        ViewPictures::take(row, QStringLiteral("action-row-") + QString::fromUtf8(c.name));
        // Clicking calls sendToTessaryn once for both the send and the teaser button.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(sent, 1);
    }
}

TEST_F(WorkspaceViewsTest, TheRowsHandoffButtonFollowsTheCompanionAndOpensTheSendSheet)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    GrowthAction action;
    ProductView* screen = startWithAction(inkwell, QStringLiteral("Make a promo image"), action);
    ASSERT_TRUE(screen);
    // The button is looked up again on every call, because it can disappear; at the end it is
    // expected to be null.
    const auto handoffButton = [&] { return screen->findChild<QToolButton*>(QStringLiteral("handoffButton")); };
    ASSERT_TRUE(handoffButton());
    EXPECT_EQ(handoffButton()->text(), "Tessaryn can do this"); // the test's companion folder is empty

    // The companion arrives: the row invites sending.
    CompanionFolder companion;
    // The companion folder exists only from here on. The handoff store is refreshed before settle
    // so the row can update.
    environment().handoffs->refresh();
    settle();
    ASSERT_TRUE(handoffButton());
    EXPECT_EQ(handoffButton()->text(), "Send to Tessaryn");
    QTest::mouseClick(handoffButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(router().sheet());
    EXPECT_EQ(router().sheet()->kind(), AppSheet::Kind::sendToTessaryn);
    EXPECT_EQ(router().sheet()->actionSubject().id, action.id);

    // Once handed over, the status line takes the button's place.
    router().setSheet(std::nullopt);
    // The companion product shares inkwell's id, which ties the handoff to this product.
    const auto sent = TessarynSendCommand::run(*environment().store, *environment().actions, *environment().handoffs,
                                               action, inkwell, TessarynProduct{inkwell.id, QStringLiteral("Inkwell")});
    ASSERT_EQ(sent.kind, TessarynSendCommand::Outcome::Kind::sent);
    settle();
    // Once the action is sent, the button is removed and the status line is shown in its place.
    EXPECT_FALSE(handoffButton());
    auto* line = screen->findChild<TessarynStatusLine*>();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->isVisibleTo(screen));
}

TEST_F(WorkspaceViewsTest, AnEditedProductIsFilledFromTheCompanionWhenTheSheetOpens)
{
    CompanionFolder companion;
    Product inkwell = product(QStringLiteral("Inkwell"));
    // The goal is cleared before the product is stored.
    inkwell.goal.clear();
    companion.addProduct(inkwell.id, "Inkwell", 0, "'Notes for writers'");
    storeProducts({inkwell});
    start();
    router().setSheet(AppSheet::product(inkwell));
    settle();
    auto* editor = qobject_cast<ProductEditor*>(root()->sheetDialog());
    ASSERT_TRUE(editor);
    // qWaitFor polls until the imported notice is shown, then the filled fields are checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->importedNotice()->isVisibleTo(editor); }));
    EXPECT_EQ(editor->descriptionField()->toPlainText(), "Notes for writers");
    EXPECT_EQ(editor->audienceField()->toPlainText(), "Indie makers");
}

TEST_F(WorkspaceViewsTest, CreateOpensTheCampaignLinkSheetAndItsLinkFillsTheEditor)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    ActionEditor* editor = addAction(inkwell);
    ASSERT_TRUE(editor);
    auto* create = editor->findChild<QPushButton*>(QStringLiteral("createCampaignLink"));
    ASSERT_TRUE(create);
    QTest::mouseClick(create, Qt::LeftButton);
    settle();
    auto* sheet = editor->findChild<CampaignLinkView*>(QStringLiteral("campaignLinkSheet"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->destinationField()->text(), inkwell.website);
    QTest::keyClicks(sheet->sourceField(), QStringLiteral("forum"));
    QTest::keyClicks(sheet->campaignField(), QStringLiteral("launch"));
    ASSERT_TRUE(sheet->confirmButton()->isEnabled());
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editor->campaignField()->text().startsWith(inkwell.website));
    EXPECT_TRUE(editor->campaignField()->text().contains(QStringLiteral("utm_campaign=launch")));
}

TEST_F(WorkspaceViewsTest, TheResultsTabSharesTheGoalFlagAndTheGoalRuleFollowsTheMeasurements)
{
    Product inkwell = product(QStringLiteral("Inkwell"));
    inkwell.audience = QStringLiteral("Letter writers");
    inkwell.goal = QStringLiteral("A hundred signups");
    storeProducts({inkwell});
    start();
    storePlannedFinding(inkwell, QStringLiteral("Pen Pals Forum"));
    storeAction(inkwell, QStringLiteral("Write the changelog"));
    ProductView* screen = openProduct(inkwell);
    ASSERT_TRUE(screen);
    // The Results tab button exists before any goal is set.
    ASSERT_TRUE(screen->tabButton(ProductTab::results));

    // Without a goal the next step offers one; its button opens the Results tab and the goal editor.
    auto* next = screen->findChild<NextStep*>(QStringLiteral("nextStep"));
    ASSERT_TRUE(next);
    // With no goal set, the next step offers "Add Goal". Clicking it switches to the Results tab
    // and sets the screen's showGoal flag.
    EXPECT_EQ(next->button()->text(), "Add Goal");
    QTest::mouseClick(next->button(), Qt::LeftButton);
    settle();
    EXPECT_EQ(router().tab(), ProductTab::results);
    EXPECT_TRUE(screen->screen().showGoal());
    ResultsTab* tab = screen->resultsTab();
    ASSERT_TRUE(tab);
    ASSERT_TRUE(tab->sheet());

    // Closing the editor clears the flag the product screen keeps.
    tab->sheet()->reject();
    settle();
    EXPECT_FALSE(screen->screen().showGoal());

    // Setting the flag from the product screen opens the editor again.
    screen->screen().setShowGoal(true);
    settle();
    ASSERT_TRUE(screen->resultsTab());
    EXPECT_TRUE(screen->resultsTab()->sheet());
    screen->resultsTab()->sheet()->reject();
    settle();

    MeasuredGoal goal;
    goal.productID = inkwell.id;
    goal.metric = QStringLiteral("Signups");
    goal.target = 100;
    goal.start = QSCore::Date::now();
    // The goal runs for 90 days, 90 × 86400 = 7,776,000 seconds after its start.
    goal.end = goal.start.addingSeconds(90 * 86400.0);
    ASSERT_TRUE(environment().measurements->addGoal(goal));
    settle();
    // Once a goal is stored, hasGoal reports true and the next-step prompt is removed from the
    // screen.
    EXPECT_EQ(screen->screen().hasGoal(), std::optional(true));
    EXPECT_FALSE(screen->findChild<NextStep*>(QStringLiteral("nextStep")));
}

} // namespace
