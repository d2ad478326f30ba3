/*
 * Drives the main window's root view through its router and checks what follows: which screen
 * fills the detail column, which dialog each sheet opens, how dialogs and router fields clear each
 * other, and how `RootActions` saves, deletes and imports move the selection, tab and sheet.
 * Errors from the product store, the action store and the router show in one alert at a time,
 * stores first, and dismissing the alert clears only the error it showed. Many checks call
 * `settle` first so pending updates reach the widgets.
 */
#include "shell/error_alert.h"
#include "shell_app_fixture.h"
#include "core/uuid.h"
#include "host/root_actions.h"
#include "research/finding_sheet.h"
#include "shell/main_window.h"
#include "shell/placeholder_dialog.h"
#include "shell/root_view.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace Quillstar;
using namespace ShellTests;

namespace {

GrowthAction action(const Product& product, const QString& title)
{
    return Samples::action(product.id, title, {.channel = QStringLiteral("Reddit")});
}

} // namespace

class RootViewTest : public ShellAppTest {
protected:
    RootView* root() { return app->mainWindow()->rootView(); }
    QString detailName() { return root()->detail()->objectName(); }
    QDialog* sheet() { return root()->sheetDialog(); }
    // Settles first, so an alert raised by a change just made is already in place.
    ErrorAlert* alert()
    {
        settle();
        return root()->errorAlert();
    }
    // Answers the alert that shows and returns its title and message.
    std::pair<QString, QString> dismissAlert()
    {
        ErrorAlert* shown = alert();
        if (!shown)
            return {};
        const std::pair<QString, QString> seen{shown->title(), shown->message()};
        shown->accept();
        settle();
        return seen;
    }
};

// Without products the detail is the welcome screen; saving the first switches it to the overview
// with no change of selection.
TEST_F(RootViewTest, DetailColumnFollowsTheSelectionAndTheProducts)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    const Product lanternfish = product(QStringLiteral("Lanternfish"));
    start();
    EXPECT_EQ(detailName(), QStringLiteral("welcome"));
    EXPECT_EQ(root()->sidebar()->objectName(), QStringLiteral("sidebar"));
    EXPECT_GE(root()->sidebar()->width(), 200);
    EXPECT_LE(root()->sidebar()->width(), 300);

    ASSERT_TRUE(environment().store->save(inkwell));
    EXPECT_EQ(detailName(), QStringLiteral("overview"));
    ASSERT_TRUE(environment().store->save(lanternfish));

    router().setSelection(SidebarItem::product(inkwell.id));
    EXPECT_EQ(detailName(), QStringLiteral("productScreen"));
    QWidget* screen = root()->detail();
    // Choosing the same product keeps its screen; another builds a fresh one.
    router().setSelection(SidebarItem::product(inkwell.id));
    // Saving the selected product must not rebuild its screen either.
    ASSERT_TRUE(environment().store->save(inkwell));
    EXPECT_EQ(root()->detail(), screen);
    router().setSelection(SidebarItem::product(lanternfish.id));
    EXPECT_NE(root()->detail(), screen);
    EXPECT_EQ(detailName(), QStringLiteral("productScreen"));

    // A selection whose product has gone shows the overview.
    router().setSelection(SidebarItem::product(QSCore::newUuid()));
    EXPECT_EQ(detailName(), QStringLiteral("overview"));
    router().setSelection(std::nullopt);
    EXPECT_EQ(detailName(), QStringLiteral("overview"));
}

// Each sheet maps to one dialog name and title. A product not in the store opens as "New Product"
// and the stored one as "Edit Product"; every dialog is window-modal over the main window.
TEST_F(RootViewTest, EachSheetOpensItsOwnDialogOverTheWindow)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    const GrowthAction post = action(inkwell, QStringLiteral("Show HN"));
    storeProducts({inkwell});
    start();
    ResearchFinding finding;
    finding.id = QSCore::newUuid();
    const struct {
        AppSheet sheet;
        const char* objectName;
        const char* title;
    } cases[] = {
        {AppSheet::product(product(QStringLiteral("New"))), "productEditor", "New Product"},
        {AppSheet::product(inkwell), "productEditor", "Edit Product"},
        {AppSheet::action(post), "actionEditor", "New Action"},
        {FindingSheet::make(finding), "findingEditor", "New Channel"},
        {AppSheet::importing({}), "importSheet", "Import from Tessaryn"},
        {AppSheet::schedule(inkwell), "scheduleSheet", "Research Schedule"},
        {AppSheet::sendToTessaryn(post), "sendToTessarynSheet", "Send to Tessaryn"},
    };
    for (const auto& c : cases) {
        router().setSheet(c.sheet);
        QDialog* dialog = sheet();
        ASSERT_TRUE(dialog) << c.objectName;
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(c.objectName));
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog->parentWidget(), app->mainWindow());
        // Sheets of built features are their own; the sheets of features this
        // version does not have say so, calmly.
        if (auto* notice = qobject_cast<PlaceholderDialog*>(dialog))
            EXPECT_TRUE(notice->note().endsWith(QStringLiteral(" is not available in this version of Quillstar."))) << notice->note().toStdString();
    }
}

// Router and dialog stay in step both ways: a changed subject keeps the same dialog, another kind
// replaces it, closing the dialog clears the router and clearing the router closes the dialog.
TEST_F(RootViewTest, SheetsFollowTheRouterBothWays)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    start();
    router().setSheet(AppSheet::product(inkwell));
    // QPointer turns null once its dialog is destroyed, which is how the replaced and closed
    // dialogs are detected.
    QPointer<QDialog> editor = sheet();
    ASSERT_TRUE(editor);

    // The same sheet with a changed subject updates in place.
    Product renamed = inkwell;
    renamed.name = QStringLiteral("Inkwell Pro");
    router().setSheet(AppSheet::product(renamed));
    EXPECT_EQ(sheet(), editor.data());

    // Another sheet replaces it.
    router().setSheet(AppSheet::schedule(inkwell));
    // Settling lets the replaced dialog be destroyed before it is checked.
    settle();
    EXPECT_FALSE(editor);
    QPointer<QDialog> schedule = sheet();
    ASSERT_TRUE(schedule);
    EXPECT_EQ(schedule->objectName(), QStringLiteral("scheduleSheet"));

    // Closing the sheet closes the router's sheet.
    schedule->reject();
    settle();
    EXPECT_FALSE(router().sheet());
    EXPECT_FALSE(schedule);

    // And clearing the router's sheet closes the dialog.
    router().setSheet(AppSheet::importing({}));
    QPointer<QDialog> import = sheet();
    router().setSheet(std::nullopt);
    settle();
    EXPECT_FALSE(import);
}

TEST_F(RootViewTest, FeedbackAndDeleteConfirmationFollowTheirRouterFields)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    start();
    // Each case pairs a router field with the dialog it opens; rejecting the dialog must reset the
    // field and remove the dialog from the window.
    struct Case {
        const char* objectName;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    const Case cases[] = {
        {"feedbackSheet", [&] { router().setFeedbackShown(true); }, [&] { return router().feedbackShown(); }},
        {"deleteConfirmation", [&] { router().setDeleting(inkwell); }, [&] { return router().deleting().has_value(); }},
    };
    for (const Case& c : cases) {
        c.open();
        settle();
        QDialog* dialog = app->mainWindow()->findChild<QDialog*>(QString::fromLatin1(c.objectName));
        ASSERT_TRUE(dialog) << c.objectName;
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
        settle();
        EXPECT_FALSE(c.isOpen()) << c.objectName;
        EXPECT_FALSE(app->mainWindow()->findChild<QDialog*>(QString::fromLatin1(c.objectName)));
    }
}

// Saving a product not yet stored selects it, switches to the plan tab and closes the sheet; the
// product screen follows after `settle`.
TEST_F(RootViewTest, SavingANewProductSelectsItOnThePlanTab)
{
    start();
    // Starts on another tab so the switch to the plan tab can be seen.
    router().setTab(ProductTab::details);
    const Product first = product(QStringLiteral("Inkwell"));
    router().setSheet(AppSheet::product(first));
    ASSERT_TRUE(RootActions::saveProduct(environment(), first));
    EXPECT_EQ(router().selection(), SidebarItem::product(first.id));
    EXPECT_EQ(router().tab(), ProductTab::plan);
    EXPECT_FALSE(router().sheet());
    settle();
    EXPECT_EQ(detailName(), QStringLiteral("productScreen"));

    // Saving an existing product keeps the selection and the tab.
    router().setSelection(SidebarItem::overview());
    router().setTab(ProductTab::results);
    // Saving a stored product updates it in place: the store still holds one product, now renamed,
    // and neither selection nor tab changes.
    Product renamed = first;
    renamed.name = QStringLiteral("Inkwell Pro");
    router().setSheet(AppSheet::product(renamed));
    ASSERT_TRUE(RootActions::saveProduct(environment(), renamed));
    EXPECT_EQ(router().selection(), SidebarItem::overview());
    EXPECT_EQ(router().tab(), ProductTab::results);
    EXPECT_EQ(environment().store->products().value(0).name, QStringLiteral("Inkwell Pro"));
}

TEST_F(RootViewTest, AFailedSaveKeepsTheSheetOpenAndShowsTheStoresSentence)
{
    // The damaged products file leaves the product store unable to save for the whole run.
    writeFile(QStringLiteral("products.json"), "{ damaged");
    start();
    // The failed read at start is the first error shown.
    const auto opened = dismissAlert();
    EXPECT_EQ(opened.first, QStringLiteral("Unable to save"));
    EXPECT_TRUE(opened.second.startsWith(QStringLiteral("Your products could not be opened. No changes will be saved. ")));

    const Product inkwell = product(QStringLiteral("Inkwell"));
    router().setSheet(AppSheet::product(inkwell));
    QPointer<QDialog> editor = sheet();
    // The save fails, so the sheet stays in the router and on screen, and the new alert opens over
    // the editor.
    EXPECT_FALSE(RootActions::saveProduct(environment(), inkwell));
    EXPECT_TRUE(router().sheet());
    EXPECT_TRUE(editor && editor->isVisible());
    ErrorAlert* shown = alert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parentWidget(), editor.data()); // over the sheet, which stays
    EXPECT_EQ(dismissAlert(), std::pair(QStringLiteral("Unable to save"), QStringLiteral("Your products could not be opened, so changes cannot be saved.")));
    EXPECT_TRUE(editor && editor->isVisible());
    QFile file(dataFile(QStringLiteral("products.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The damaged file is left byte for byte as it was.
    EXPECT_EQ(file.readAll(), QByteArray("{ damaged"));
}

// Action saves, deletes and imports close their sheet only when they succeed.
TEST_F(RootViewTest, ActionAndImportConfirmsCloseOnlyOnSuccess)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    const Product lanternfish = product(QStringLiteral("Lanternfish"));
    storeProducts({inkwell});
    start();
    const GrowthAction launch = action(inkwell, QStringLiteral("Launch post"));

    router().setSheet(AppSheet::action(launch));
    // An action counts as new until it is saved; its destination is its product's website, or an
    // empty string when that product is not stored.
    EXPECT_TRUE(RootActions::isNewAction(environment(), launch.id));
    EXPECT_EQ(RootActions::destination(environment(), launch), inkwell.website);
    EXPECT_EQ(RootActions::destination(environment(), action(lanternfish, QStringLiteral("x"))), QString());
    ASSERT_TRUE(RootActions::saveAction(environment(), launch));
    EXPECT_FALSE(router().sheet());
    EXPECT_FALSE(RootActions::isNewAction(environment(), launch.id));
    router().setSheet(AppSheet::action(launch));
    ASSERT_TRUE(RootActions::deleteAction(environment(), launch.id));
    EXPECT_FALSE(router().sheet());
    EXPECT_TRUE(environment().actions->actions().isEmpty());

    // Importing nothing closes the sheet and keeps the selection.
    router().setSheet(AppSheet::importing({inkwell, lanternfish}));
    // Only stored products count as existing, so the second product in the sheet is not one.
    EXPECT_EQ(RootActions::existingProductIDs(environment()), QSet<QUuid>({inkwell.id}));
    ASSERT_TRUE(RootActions::importProducts(environment(), {}));
    EXPECT_FALSE(router().sheet());
    EXPECT_EQ(router().selection(), SidebarItem::overview());

    // Importing two selects the first chosen.
    const Product third = product(QStringLiteral("Quokka"));
    router().setSheet(AppSheet::importing({lanternfish, third}));
    // The selection goes to the first product of the chosen list, which is the reverse of the
    // sheet's list; with the one stored before, the store then holds 3.
    ASSERT_TRUE(RootActions::importProducts(environment(), {third, lanternfish}));
    EXPECT_EQ(router().selection(), SidebarItem::product(third.id));
    EXPECT_EQ(environment().store->products().size(), 3);
}

// `storedAction` returns the stored copy with the same id when there is one, else the action as
// given; `productOf` finds the stored product or returns nothing.
TEST_F(RootViewTest, ThePostStudioGetsTheStoredAction)
{
    const Product inkwell = product(QStringLiteral("Inkwell"));
    storeProducts({inkwell});
    start();
    GrowthAction stored = action(inkwell, QStringLiteral("Stored title"));
    ASSERT_TRUE(environment().actions->save(stored));
    GrowthAction stale = stored;
    stale.title = QStringLiteral("Old title");
    EXPECT_EQ(RootActions::storedAction(environment(), stale).title, QStringLiteral("Stored title"));
    const GrowthAction unsaved = action(inkwell, QStringLiteral("Unsaved"));
    EXPECT_EQ(RootActions::storedAction(environment(), unsaved), unsaved);
    EXPECT_EQ(RootActions::productOf(environment(), unsaved), inkwell);
    EXPECT_FALSE(RootActions::productOf(environment(), action(product(QStringLiteral("Gone")), QStringLiteral("x"))));
}

// Three errors are pending at once: an unreadable products file, an unreadable actions file and a
// router message. They show in that order, one alert each.
TEST_F(RootViewTest, ErrorsShowOneAtATimeInTheirOrder)
{
    // Valid JSON whose id is a number, which the product store reports as a file it could not
    // open.
    writeFile(QStringLiteral("products.json"), "[{\"id\": 5}]");
    writeFile(QStringLiteral("actions.json"), "not json");
    start();
    router().setErrorMessage(QStringLiteral("Tessaryn's database was not found on this computer."));

    const auto first = dismissAlert();
    EXPECT_EQ(first.first, QStringLiteral("Unable to save"));
    EXPECT_TRUE(first.second.startsWith(QStringLiteral("Your products could not be opened. No changes will be saved. ")));
    EXPECT_FALSE(environment().store->errorMessage());
    EXPECT_TRUE(environment().actions->errorMessage()); // only the shown error is cleared

    const auto second = dismissAlert();
    EXPECT_EQ(second.first, QStringLiteral("Unable to save action"));
    EXPECT_FALSE(environment().actions->errorMessage());

    EXPECT_EQ(dismissAlert(), std::pair(QStringLiteral("Quillstar"), QStringLiteral("Tessaryn's database was not found on this computer.")));
    EXPECT_FALSE(router().errorMessage());
    EXPECT_FALSE(alert());
    // Clearing the message does not unlock a store whose file could not be read.
    EXPECT_FALSE(environment().store->canSave());
}

// A present but empty message still counts as an error and shows under the program's title with no
// text.
TEST_F(RootViewTest, AnEmptyErrorTextStillRaisesTheAlert)
{
    start();
    router().setErrorMessage(QString());
    ErrorAlert* shown = alert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), QStringLiteral("Quillstar"));
    EXPECT_EQ(shown->message(), QString());
    // Dismissed in any way, it clears its error once.
    shown->reject();
    settle();
    EXPECT_FALSE(router().errorMessage());
    EXPECT_FALSE(alert());
}

// The alert always shows the first pending error, so a store error that arrives later takes over
// the same alert from the router's message; once that is dismissed the router's message shows
// again.
TEST_F(RootViewTest, TheAlertFollowsTheFirstPendingError)
{
    start();
    router().setErrorMessage(QStringLiteral("Restore failed."));
    ErrorAlert* shown = alert();
    ASSERT_TRUE(shown);
    // A store's error comes first, even when it arrives later.
    ASSERT_TRUE(environment().store->save(product(QStringLiteral("Inkwell"))));
    // A folder in place of the products file makes the next save fail.
    QFile::remove(dataFile(QStringLiteral("products.json")));
    ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("products.json"))));
    ASSERT_FALSE(environment().store->save(product(QStringLiteral("Lanternfish"))));
    EXPECT_EQ(alert(), shown);
    EXPECT_EQ(shown->title(), QStringLiteral("Unable to save"));
    EXPECT_TRUE(shown->message().startsWith(QStringLiteral("Your changes could not be saved. ")));
    EXPECT_EQ(dismissAlert().first, QStringLiteral("Unable to save"));
    EXPECT_EQ(router().errorMessage(), QStringLiteral("Restore failed."));

    // An error cleared elsewhere takes its alert with it.
    ASSERT_TRUE(alert());
    router().setErrorMessage(std::nullopt);
    EXPECT_FALSE(alert());
}

// Markup in an error is shown literally: the label uses plain text and the message keeps every
// character.
TEST_F(RootViewTest, ErrorTextIsShownAsPlainText)
{
    start();
    router().setErrorMessage(QStringLiteral("<b>bold</b> <a href=\"https://evil.example\">link</a>"));
    ErrorAlert* shown = alert();
    ASSERT_TRUE(shown);
    const auto labels = shown->findChildren<QLabel*>();
    const auto it = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == shown->message(); });
    ASSERT_NE(it, labels.end());
    EXPECT_EQ((*it)->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->message(), QStringLiteral("<b>bold</b> <a href=\"https://evil.example\">link</a>"));
}
