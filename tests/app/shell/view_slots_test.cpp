/*
 * Tests that the shell's views send user actions through the shared router. The areas covered are
 * sidebar clicks and context menus, the feedback row, overview rows and cards, the welcome screen,
 * the settings window, work export and product deletion. Each test stores sample products, calls
 * start(), then drives widgets with QTest or triggers actions and menu entries. It checks the
 * router's selection, sheet, deleting, tab and errorMessage, and the objectName of the widget in
 * the root view's detail area. settle() is called after most interactions, before the checks.
 */
#include "companion/tessaryn_import_error.h"
#include "shell_app_fixture.h"
#include "ai_settings/ai_settings_view.h"
#include "core/uuid.h"
#include "feedback/feedback_sheet.h"
#include "feedback/feedback_sheet_model.h"
#include "host/root_actions.h"
#include "kit/plain_button.h"
#include "kit/text_label.h"
#include "shell/data_settings_view.h"
#include "shell/main_window.h"
#include "shell/next_action_row.h"
#include "shell/product_card.h"
#include "shell/root_view.h"
#include "shell/settings_window.h"
#include "shell/sidebar.h"
#include "tests/support/event_wait.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/sample_records.h"
#include "work_export/work_actions.h"
#include "work_export/work_export_error.h"

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Quillstar;
using namespace ShellTests;

namespace {

} // namespace

// Helpers reach the sidebar list by its object name and address rows by their displayed text, so
// row titles must differ for a lookup to hit the intended row.
class ViewSlotsTest : public ShellAppTest {
protected:
    RootView* root() { return app->mainWindow()->rootView(); }
    // Returns null when the sidebar has no QListView child named "sidebarList"; the helpers below
    // use it without checking.
    QListView* sidebarList() { return root()->sidebar()->findChild<QListView*>(QStringLiteral("sidebarList")); }

    QModelIndex sidebarRow(const QString& title)
    {
        QAbstractItemModel* model = sidebarList()->model();
        // Scans column 0 and returns the first row whose display text matches, so only the first
        // of duplicate titles can be reached.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data().toString() == title)
                return model->index(row, 0);
        }
        // ADD_FAILURE is non-fatal: the caller carries on with an invalid index, whose visual rect
        // is empty.
        ADD_FAILURE() << "no sidebar row " << title.toStdString();
        return {};
    }

    void clickSidebarRow(const QString& title)
    {
        const QModelIndex index = sidebarRow(title);
        // Clicks the row's center in viewport coordinates, because QListView takes its mouse
        // events on the viewport rather than on the list widget itself.
        QTest::mouseClick(sidebarList()->viewport(), Qt::LeftButton, {}, sidebarList()->visualRect(index).center());
        settle();
    }

    QStringList chosenSidebarRows()
    {
        QStringList titles;
        // Collects the display text of every selected index; the list is empty when nothing is
        // selected.
        for (const QModelIndex& index : sidebarList()->selectionModel()->selectedIndexes())
            titles.append(index.data().toString());
        return titles;
    }

    // Chooses an entry of a product row's context menu.
    void chooseInContextMenu(const QString& row, const QString& entry)
    {
        // Emits the context-menu signal directly instead of sending a right click. The sidebar's
        // handler is expected to open a QMenu as the active popup. ASSERT_TRUE here returns only
        // from this helper, not from the calling test.
        emit sidebarList()->customContextMenuRequested(sidebarList()->visualRect(sidebarRow(row)).center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        // Triggers every action whose text matches exactly, including the Unicode ellipsis; a text
        // with no match triggers nothing and fails no check.
        for (QAction* action : menu->actions()) {
            if (action->text() == entry)
                action->trigger();
        }
        // The menu is closed before settling so the popup does not stay open into the next step.
        menu->close();
        settle();
    }

    SettingsWindow* openSettingsFromTheMenu()
    {
        // Looks up the main window's menu action by its exact text and returns the app's settings
        // window, which the callers assert is non-null.
        menuAction(app->mainWindow(), QStringLiteral("Settings…"))->trigger();
        settle();
        return app->settingsWindow();
    }
};

// Checks both directions: clicks write the router's selection and swap the detail widget, and
// selections set on the router show in the list.
TEST_F(ViewSlotsTest, ChoosingInTheSidebarSetsTheSelectionAndTheSidebarFollowsTheRouter)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    const Product lanternfish = product(QStringLiteral("Lanternfish"));
    storeProducts({inkwell, lanternfish});
    start();
    EXPECT_TRUE(qobject_cast<Sidebar*>(root()->sidebar()));
    // With products stored and no selection made yet, the Overview row starts out chosen.
    EXPECT_EQ(chosenSidebarRows(), QStringList{"Overview"});

    clickSidebarRow(QStringLiteral("Lanternfish"));
    EXPECT_EQ(router().selection(), SidebarItem::product(lanternfish.id));
    // Detail screens are told apart by objectName: "productScreen", "overview" and, later,
    // "welcome".
    ASSERT_EQ(root()->detail()->objectName(), QStringLiteral("productScreen"));
    const auto* name = root()->detail()->findChild<TextLabel*>(QStringLiteral("productName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Lanternfish"));
    clickSidebarRow(QStringLiteral("Overview"));
    EXPECT_EQ(router().selection(), SidebarItem::overview());
    EXPECT_EQ(root()->detail()->objectName(), QStringLiteral("overview"));

    // A selection made elsewhere (a menu, the overview) shows in the list;
    // no selection shows the overview row.
    const struct {
        std::optional<SidebarItem> selection;
        QStringList chosen;
    } cases[] = {
        {SidebarItem::product(inkwell.id), {"Inkwell"}},
        {std::nullopt, {"Overview"}},
        {SidebarItem::product(QSCore::newUuid()), {}},
        {SidebarItem::overview(), {"Overview"}},
    };
    // Each case sets the router directly and then reads the list. An id with no sidebar row leaves
    // nothing selected, while nullopt and the overview item both select the Overview row.
    for (const auto& c : cases) {
        router().setSelection(c.selection);
        settle();
        EXPECT_EQ(chosenSidebarRows(), c.chosen);
    }
}

TEST_F(ViewSlotsTest, SidebarEntriesActThroughTheRouter)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    const Product lanternfish = product(QStringLiteral("Lanternfish"));
    storeProducts({inkwell, lanternfish});
    start();
    // Selecting Inkwell first lets the checks below show that acting on the Lanternfish row leaves
    // the selection where it was.
    router().setSelection(SidebarItem::product(inkwell.id));

    // "Edit Product" opens the editor of that row's product; the selection stays.
    chooseInContextMenu(QStringLiteral("Lanternfish"), QStringLiteral("Edit Product"));
    EXPECT_EQ(router().sheet(), AppSheet::product(lanternfish));
    ASSERT_TRUE(root()->sheetDialog());
    EXPECT_EQ(root()->sheetDialog()->windowTitle(), QStringLiteral("Edit Product"));
    EXPECT_EQ(router().selection(), SidebarItem::product(inkwell.id));
    // The sheet is cleared so that the later sheet check sees only what the add row opens.
    router().setSheet(std::nullopt);

    // "Delete Product…" only asks.
    chooseInContextMenu(QStringLiteral("Lanternfish"), QStringLiteral("Delete Product…"));
    EXPECT_EQ(router().deleting(), lanternfish);
    // The store still holds both products: this step only requests deletion, and the confirmation
    // is covered in a later test.
    EXPECT_EQ(environment().store->products().size(), 2);
    router().setDeleting(std::nullopt);

    // The add row opens the editor on a new product.
    clickSidebarRow(QStringLiteral("Add Product"));
    ASSERT_TRUE(router().sheet());
    EXPECT_EQ(router().sheet()->kind(), AppSheet::Kind::product);
    // isNewProduct on the sheet's subject id is what tells an unsaved product apart from a stored
    // one.
    EXPECT_TRUE(RootActions::isNewProduct(environment(), router().sheet()->productSubject().id));
    EXPECT_EQ(router().selection(), SidebarItem::product(inkwell.id));
    router().setSheet(std::nullopt);

    // The toolbar's menu imports: here the companion has no database.
    auto* add = root()->sidebar()->findChild<QToolButton*>(QStringLiteral("addMenu"));
    ASSERT_TRUE(add && add->menu());
    // Index 1 of the add menu is taken to be the import entry. The expected error is the
    // TessarynImportError missing-database sentence.
    add->menu()->actions().at(1)->trigger();
    EXPECT_EQ(router().errorMessage(), QString::fromUtf8(TessarynImportError::missingDatabaseSentence));
}

TEST_F(ViewSlotsTest, TheFeedbackRowOpensTheFeedbackSheetThatTalksToTheMakersSite)
{
    TestSupport::LoopbackHttpServer site;
    // The handler gives every request the same JSON token whatever its path, so the path and
    // request count are checked afterwards.
    site.setHandler([](const TestSupport::HttpRequest&) { return TestSupport::HttpAnswer::json(R"({"token": "T-1"})"); });
    QuillstarApp::Options options;
    // Points the feedback base at the loopback server so the sheet's requests reach the handler
    // above.
    options.feedbackBase = site.url();
    start(std::move(options));

    auto* row = root()->sidebar()->findChild<PlainButton*>(QStringLiteral("feedback"));
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    EXPECT_TRUE(router().feedbackShown());
    auto* sheet = app->mainWindow()->findChild<FeedbackSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // Window modality blocks input to the main window only, not to the whole application.
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Shown, it asks the configured site for its first token.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->model().token().has_value(); }, 10'000));
    EXPECT_EQ(sheet->model().token(), QStringLiteral("T-1"));
    ASSERT_EQ(site.requestCount(), 1);
    EXPECT_EQ(site.requests().first().path(), QByteArray("/api/feedback.php"));

    // Rejecting clears feedbackShown. The sheet must also be gone from the main window's children,
    // not merely hidden.
    sheet->reject();
    settle();
    EXPECT_FALSE(router().feedbackShown());
    EXPECT_FALSE(app->mainWindow()->findChild<FeedbackSheet*>());
}

TEST_F(ViewSlotsTest, TheOverviewOpensProductsOnThePlanTabFromItsActions)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    const Product lanternfish = product(QStringLiteral("Lanternfish"));
    storeProducts({inkwell, lanternfish});
    start();
    // The saved action for Lanternfish gives the overview a NextActionRow to click.
    ASSERT_TRUE(environment().actions->save(Samples::action(lanternfish.id, QStringLiteral("Show HN"))));
    settle();
    ASSERT_EQ(root()->detail()->objectName(), QStringLiteral("overview"));

    // An action row is expected to switch to the plan tab, while a product card keeps the current
    // tab, results.
    const struct {
        const char* name;
        std::function<QWidget*()> control;
        QUuid product;
        ProductTab tab;
    } cases[] = {
        {"an action row", [&]() -> QWidget* {
             const auto rows = root()->detail()->findChildren<NextActionRow*>();
             // Clicks the row's body widget. It returns null when no rows exist, so the ASSERT
             // below fails instead of crashing.
             return rows.isEmpty() ? nullptr : rows.first()->body();
         },
            lanternfish.id, ProductTab::plan},
        {"a product card keeps the tab", [&]() -> QWidget* {
             const auto cards = root()->detail()->findChildren<ProductCard*>();
             // The first card is expected to be Inkwell, the first stored product.
             return cards.isEmpty() ? nullptr : cards.first();
         },
            inkwell.id, ProductTab::results},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the selection to the overview and the tab to results, so any tab change
        // comes from the click alone.
        router().setSelection(SidebarItem::overview());
        router().setTab(ProductTab::results);
        settle();
        QWidget* control = c.control();
        ASSERT_TRUE(control);
        QTest::mouseClick(control, Qt::LeftButton);
        settle();
        EXPECT_EQ(router().selection(), SidebarItem::product(c.product));
        EXPECT_EQ(router().tab(), c.tab);
        EXPECT_EQ(root()->detail()->objectName(), QStringLiteral("productScreen"));
    }
}

TEST_F(ViewSlotsTest, TheWelcomeScreenAddsOrImportsTheFirstProduct)
{
    start();
    // With no stored products, start() is expected to show the welcome screen.
    ASSERT_EQ(root()->detail()->objectName(), QStringLiteral("welcome"));
    auto* add = root()->detail()->findChild<QPushButton*>(QStringLiteral("addProduct"));
    auto* import = root()->detail()->findChild<QPushButton*>(QStringLiteral("import"));
    ASSERT_TRUE(add && import);

    QTest::mouseClick(add, Qt::LeftButton);
    // No settle comes between the click and this check: the sheet is expected to be set
    // synchronously by the click.
    ASSERT_TRUE(router().sheet());
    EXPECT_EQ(router().sheet()->kind(), AppSheet::Kind::product);
    router().setSheet(std::nullopt);
    settle();

    QTest::mouseClick(import, Qt::LeftButton);
    // Import with no companion database sets the error sentence and must open no sheet.
    EXPECT_EQ(router().errorMessage(), QString::fromUtf8(TessarynImportError::missingDatabaseSentence));
    EXPECT_FALSE(router().sheet());
}

TEST_F(ViewSlotsTest, SettingsOpenTheSettingsWindowOnItsAITab)
{
    start();
    const struct {
        const char* name;
        std::function<void()> open;
    } ways[] = {
        {"the menu", [&] { menuAction(app->mainWindow(), QStringLiteral("Settings…"))->trigger(); }},
        {"the sidebar", [&] {
             auto* button = root()->sidebar()->findChild<QToolButton*>(QStringLiteral("settings"));
             // ASSERT_TRUE inside the lambda returns only from the lambda. The loop then goes on
             // to the settings check, which fails on its own.
             ASSERT_TRUE(button);
             QTest::mouseClick(button, Qt::LeftButton);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.open();
        settle();
        // A QPointer nulls itself when the window is destroyed, so the EXPECT_FALSE after close
        // checks that closing deletes the window rather than hiding it.
        QPointer<SettingsWindow> settings = app->settingsWindow();
        ASSERT_TRUE(settings);
        EXPECT_TRUE(settings->isVisible());
        EXPECT_TRUE(settings->isWindow());
        // The AI tab comes first and is shown until the user picks another.
        EXPECT_EQ(settings->tags(), (QStringList{"ai", "data"}));
        EXPECT_EQ(settings->currentTag(), QStringLiteral("ai"));
        EXPECT_TRUE(settings->findChild<AISettingsView*>());
        settings->close();
        settle();
        EXPECT_FALSE(settings);
    }
}

TEST_F(ViewSlotsTest, ExportWorkRunsTheSameExportFromTheMenuAndTheDataTab)
{
    storeProducts({product(QStringLiteral("Inkwell"))});
    int exports = 0;
    QuillstarApp::Options options;
    // Replacing exportWork with a counter checks that the menu and the data tab reach the same
    // hook, without opening any panels.
    options.work.exportWork = [&] { ++exports; };
    start(std::move(options));

    menuAction(app->mainWindow(), QStringLiteral("Export Work…"))->trigger();
    // The count is read with no settle, so the trigger must call the hook synchronously.
    EXPECT_EQ(exports, 1);
    SettingsWindow* settings = openSettingsFromTheMenu();
    ASSERT_TRUE(settings);
    QTest::mouseClick(settings->dataTab()->exportButton(), Qt::LeftButton);
    EXPECT_EQ(exports, 2);
    EXPECT_TRUE(settings->isVisible()) << "the settings window stays open";
    // A successful hook leaves the router's error message unset.
    EXPECT_FALSE(router().errorMessage());
}

TEST_F(ViewSlotsTest, AFailedExportShowsItsSentenceInTheMainWindow)
{
    // The export reads the store files first: a damaged one stops it before
    // any save panel opens.
    storeProducts({product(QStringLiteral("Inkwell"))});
    // A malformed actions.json is written before start(), so the export fails while reading the
    // files.
    writeFile(QStringLiteral("actions.json"), "not json");
    start();
    // The expected sentence is built from WorkExportError itself, so the test follows its wording.
    const QString sentence = WorkExportError::notJson(QStringLiteral("actions.json")).message();

    // The files are read on a worker; the sentence arrives on the main thread.
    menuAction(app->mainWindow(), QStringLiteral("Export Work…"))->trigger();
    // processEventsUntil pumps events until the error appears. Its result is checked, so a timeout
    // fails the test instead of passing silently.
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return router().errorMessage().has_value(); }));
    EXPECT_EQ(router().errorMessage(), sentence);
    // The error is cleared so that the data tab's check below sees a new sentence, not the
    // leftover one.
    router().setErrorMessage(std::nullopt);

    SettingsWindow* settings = openSettingsFromTheMenu();
    ASSERT_TRUE(settings);
    // click() is used here instead of a mouse click; either way, the same error is expected.
    settings->dataTab()->exportButton()->click();
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return router().errorMessage().has_value(); }));
    EXPECT_EQ(router().errorMessage(), sentence);
    EXPECT_TRUE(settings->isVisible());
}

TEST_F(ViewSlotsTest, DeletingAProductAsksFirstThenRemovesItWithItsWork)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    const Product lanternfish = product(QStringLiteral("Lanternfish"));
    storeProducts({inkwell, lanternfish});
    start();
    ASSERT_TRUE(environment().actions->save(Samples::action(inkwell.id, QStringLiteral("Show HN"))));
    ASSERT_TRUE(environment().actions->save(Samples::action(lanternfish.id, QStringLiteral("Launch thread"))));
    // The key joins "search.property." with the product's uuid text. The deletion is expected to
    // remove it from the defaults.
    const QString propertyKey = QStringLiteral("search.property.") + QSCore::uuidText(inkwell.id);
    defaults->set(propertyKey, QStringLiteral("sc-domain:inkwell.example"));
    router().setSelection(SidebarItem::product(inkwell.id));

    // Each call sets deleting and finds the box by object name; it is called twice because each
    // answer dismisses the box.
    const auto confirmation = [&] {
        router().setDeleting(inkwell);
        settle();
        return app->mainWindow()->findChild<QMessageBox*>(QStringLiteral("deleteConfirmation"));
    };

    // Cancel changes nothing.
    QMessageBox* box = confirmation();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Delete Inkwell?"));
    EXPECT_EQ(box->text(), QStringLiteral("Delete Inkwell?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Its actions, channels, goals, results and research schedule are deleted too. "
                                                     "This cannot be undone. Export your work first if you want a copy."));
    // Cancel is the default button, so accepting the box with the default answer deletes nothing.
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Cancel"));
    box->defaultButton()->click();
    settle();
    EXPECT_FALSE(router().deleting());
    EXPECT_EQ(environment().store->products().size(), 2);
    EXPECT_EQ(environment().actions->actions().size(), 2);

    // "Delete Product" removes the product, its actions and what the settings
    // remember of it, and leaves the overview selected.
    box = confirmation();
    ASSERT_TRUE(box);
    auto* remove = box->findChild<QPushButton*>(QStringLiteral("deleteProduct"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->text(), QStringLiteral("Delete Product"));
    remove->click();
    settle();
    EXPECT_FALSE(router().deleting());
    // Only Lanternfish and its single action remain afterwards.
    EXPECT_EQ(environment().store->products(), QList<Product>{lanternfish});
    ASSERT_EQ(environment().actions->actions().size(), 1);
    EXPECT_EQ(environment().actions->actions().first().productID, lanternfish.id);
    EXPECT_FALSE(defaults->contains(propertyKey));
    // Deleting the selected product leaves the overview selected.
    EXPECT_EQ(router().selection(), SidebarItem::overview());
    EXPECT_FALSE(app->mainWindow()->findChild<QMessageBox*>(QStringLiteral("deleteConfirmation")));

    // A product that is not selected goes without changing the selection.
    router().setSelection(SidebarItem::product(lanternfish.id));
    const Product third = product(QStringLiteral("Quokka"));
    // Quokka is saved after start() and never selected. It is then deleted through WorkActions
    // directly, with no confirmation box.
    ASSERT_TRUE(environment().store->save(third));
    EXPECT_TRUE(WorkActions::deleteProduct(environment(), third));
    EXPECT_EQ(environment().store->products(), QList<Product>{lanternfish});
    EXPECT_EQ(router().selection(), SidebarItem::product(lanternfish.id));
}

TEST_F(ViewSlotsTest, DeletingStopsAtTheFirstStoreThatFails)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    writeFile(QStringLiteral("actions.json"), "not json");
    start();
    router().setSelection(SidebarItem::product(inkwell.id));

    // deleteProduct returns false because actions.json cannot be read. The product stays, since
    // removing it is the last step.
    EXPECT_FALSE(WorkActions::deleteProduct(environment(), inkwell));
    EXPECT_EQ(environment().store->products(), QList<Product>{inkwell}) << "the product goes last";
    EXPECT_EQ(environment().actions->errorMessage(), QStringLiteral("Your actions could not be opened, so changes cannot be saved."));
    // A failed deletion leaves the selection on the product.
    EXPECT_EQ(router().selection(), SidebarItem::product(inkwell.id));
}
