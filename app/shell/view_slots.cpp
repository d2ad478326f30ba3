/*
 * Builds the shell's screens and sheets and wires each callback to the router, so the views
 * themselves only report choices. The sidebar, welcome and overview screens forward selection, new
 * product and import to the router. Most editing sheets are notice dialogs that name a feature as
 * unavailable. The feedback sheet and the delete confirmation are real dialogs. `registerViews`
 * fills the view table with lambdas that pull the subject out of an `AppSheet`, build the argument
 * structs from `RootActions` helpers, and call the factories here.
 */
#include "view_slots.h"

#include "delete_confirmation.h"
#include "overview_view.h"
#include "placeholder_dialog.h"
#include "placeholder_view.h"
#include "sidebar.h"
#include "welcome_view.h"
#include "feedback/feedback_sheet.h"
#include "feedback/feedback_sheet_model.h"
#include "host/root_actions.h"
#include "host/router.h"
#include "host/view_table.h"
#include "work_export/work_actions.h"

#include "data/product_store.h"
#include "research/finding_sheet.h"


namespace Quillstar::ViewSlots {

namespace {

// What a screen or sheet that is not part of this version says.
const QString notAvailable = QStringLiteral("%1 is not available in this version of Quillstar.");
// Each feature name fills the `%1` of `notAvailable`; for example, "The post studio" becomes the
// first words of the message.
const QString productScreenFeature = QStringLiteral("The product workspace");
const QString productEditorFeature = QStringLiteral("Adding and editing products");
const QString actionEditorFeature = QStringLiteral("Editing actions");
const QString findingEditorFeature = QStringLiteral("Editing channels");
const QString importFeature = QStringLiteral("Importing from Tessaryn");
const QString scheduleFeature = QStringLiteral("Scheduled research");
const QString sendToTessarynFeature = QStringLiteral("Sending actions to Tessaryn");
const QString postStudioFeature = QStringLiteral("The post studio");

// Every notice is a `PlaceholderDialog` whose object name is converted from Latin-1 and whose
// parent is the caller's widget.
QDialog* notice(const char* objectName, const QString& title, const QString& feature, QWidget* parent)
{
    return new PlaceholderDialog(QString::fromLatin1(objectName), title, notAvailable.arg(feature), parent);
}

// Opening a product from the overview; rows and the next step also turn its
// screen to the Plan tab, a product card leaves the tab as it was.
void openProduct(Router* router, const QUuid& id, bool toPlan)
{
    router->setSelection(SidebarItem::product(id));
    if (toPlan)
        router->setTab(ProductTab::plan);
}

} // namespace

QWidget* sidebar(const AppEnvironment& environment, QWidget* parent)
{
    // The sidebar reads the product and action stores directly, but each of its choices goes to
    // the router.
    auto* view = new Sidebar(*environment.store, *environment.actions, parent);
    view->setObjectName(QStringLiteral("sidebar"));
    Router* router = environment.router;
    view->onSelectOverview = [router] { router->setSelection(SidebarItem::overview()); };
    view->onSelectProduct = [router](const QUuid& id) { router->setSelection(SidebarItem::product(id)); };
    view->onNewProduct = [router] { router->newProduct(); };
    view->onImport = [router] { router->startImport(); };
    view->onEditProduct = [router](const Product& product) { router->setSheet(AppSheet::product(product)); };
    view->onDeleteProduct = [router](const Product& product) { router->setDeleting(product); };
    view->onFeedback = [router] { router->setFeedbackShown(true); };
    // Settings is copied straight from the environment, so the sidebar gets whatever callback the
    // environment holds, possibly an empty one.
    view->onOpenSettings = environment.showSettings;

    // The list shows the router's selection, whoever set it.
    const auto follow = [view, router] { view->setSelection(router->selectedProductID()); };
    // Using `view` as the context object ends this connection when the sidebar is destroyed.
    QObject::connect(router, &Router::selectionChanged, view, follow);
    // Called once here so the sidebar shows the current selection before any change signal
    // arrives.
    follow();
    return view;
}

QWidget* welcome(const AppEnvironment& environment, QWidget* parent)
{
    auto* view = new WelcomeView(parent);
    view->setObjectName(QStringLiteral("welcome"));
    Router* router = environment.router;
    view->onImport = [router] { router->startImport(); };
    view->onNewProduct = [router] { router->newProduct(); };
    return view;
}

QWidget* overview(const AppEnvironment& environment, QWidget* parent)
{
    auto* view = new OverviewView(*environment.store, *environment.actions, *environment.research, *environment.measurements, parent);
    view->setObjectName(QStringLiteral("overview"));
    Router* router = environment.router;
    view->onOpenProduct = [router](const QUuid& id, bool toPlan) { openProduct(router, id, toPlan); };
    view->onNewProduct = [router] { router->newProduct(); };
    view->onImport = [router] { router->startImport(); };
    return view;
}

QWidget* productScreen(const AppEnvironment& environment, const QUuid& productID, QWidget* parent)
{
    // The view starts with an empty title. It keeps that title until `refresh` finds the product
    // id in the store.
    auto* view = new PlaceholderView({}, notAvailable.arg(productScreenFeature), parent);
    view->setObjectName(QStringLiteral("productScreen"));
    // `environment` and `productID` are captured by value, so the lambda keeps its own copies for
    // as long as the connection lives.
    const auto refresh = [view, environment, productID] {
        const auto& products = environment.store->products();
        const auto it = std::find_if(products.begin(), products.end(), [&](const Product& p) { return p.id == productID; });
        if (it != products.end())
            view->setTitle(it->name);
    };
    // `refresh` reruns on every store change, so a renamed product's title follows the rename. A
    // product that has left the store keeps its last title.
    QObject::connect(environment.store, &ProductStore::changed, view, refresh);
    refresh();
    return view;
}

QDialog* productEditor(const AppEnvironment&, ProductEditorArguments arguments, QWidget* parent)
{
    // Only `isNew` is read, to choose between the add and edit titles; the save callback in
    // `arguments` is not used here.
    return notice("productEditor", arguments.isNew ? QStringLiteral("Add Product") : QStringLiteral("Edit Product"),
        productEditorFeature, parent);
}

QDialog* actionEditor(const AppEnvironment&, ActionEditorArguments arguments, QWidget* parent)
{
    return notice("actionEditor", arguments.isNew ? QStringLiteral("Add Action") : QStringLiteral("Edit Action"),
        actionEditorFeature, parent);
}

QDialog* findingEditor(const AppEnvironment&, FindingEditorArguments arguments, QWidget* parent)
{
    return notice("findingEditor", arguments.isNew ? QStringLiteral("Add Channel") : QStringLiteral("Edit Channel"),
        findingEditorFeature, parent);
}

QDialog* importSheet(const AppEnvironment&, ImportSheetArguments, QWidget* parent)
{
    return notice("importSheet", QStringLiteral("Import from Tessaryn"), importFeature, parent);
}

QDialog* scheduleSheet(const AppEnvironment&, const Product&, QWidget* parent)
{
    return notice("scheduleSheet", QStringLiteral("Research Schedule"), scheduleFeature, parent);
}

QDialog* sendToTessarynSheet(const AppEnvironment&, const GrowthAction&, const std::optional<Product>&, QWidget* parent)
{
    return notice("sendToTessarynSheet", QStringLiteral("Send to Tessaryn"), sendToTessarynFeature, parent);
}

QDialog* postStudio(const AppEnvironment&, const GrowthAction&, const std::optional<Product>&, QWidget* parent)
{
    return notice("postStudio", QStringLiteral("Post Studio"), postStudioFeature, parent);
}

QDialog* feedbackSheet(const AppEnvironment& environment, QWidget* parent)
{
    // The sheet draws its own title and buttons (a form, then a sent view with
    // only "Done"), so it is not put in the editing sheets' frame.
    auto* sheet = new FeedbackSheet(new FeedbackSheetModel(*environment.defaults, environment.feedbackBase), parent);
    sheet->setObjectName(QStringLiteral("feedbackSheet"));
    return sheet;
}

QDialog* deleteConfirmation(const AppEnvironment& environment, const Product& product, QWidget* parent)
{
    // `environment` and `product` are captured by value, so the deletion acts on this product even
    // if the router's pending product changes later.
    return new DeleteConfirmation(product, [environment, product] { WorkActions::deleteProduct(environment, product); }, parent);
}

void registerViews(ViewTable& table)
{
    using Screen = ViewTable::Screen;
    using Kind = AppSheet::Kind;
    // Only the product screen reads the second parameter; the other screens ignore it.
    table.screens[Screen::sidebar] = [](const AppEnvironment& env, const auto&, QWidget* parent) { return sidebar(env, parent); };
    table.screens[Screen::welcome] = [](const AppEnvironment& env, const auto&, QWidget* parent) { return welcome(env, parent); };
    table.screens[Screen::overview] = [](const AppEnvironment& env, const auto&, QWidget* parent) { return overview(env, parent); };
    table.screens[Screen::product] = [](const AppEnvironment& env, const std::optional<QUuid>& productID, QWidget* parent) {
        // A missing id becomes a null `QUuid`, which `productScreen` looks up like any other id.
        return productScreen(env, productID.value_or(QUuid()), parent);
    };

    table.sheets[Kind::product] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) {
        // `isNew` is decided by `RootActions` against the store, for example true for a product
        // created by `newProduct` but not yet saved.
        const Product& product = sheet.productSubject();
        return productEditor(env,
            {product, RootActions::isNewProduct(env, product.id), [env](const Product& edited) { return RootActions::saveProduct(env, edited); }},
            parent);
    };
    table.sheets[Kind::action] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) {
        const GrowthAction& action = sheet.actionSubject();
        // The delete callback captures only the id, so it refers to the action by id rather than
        // by the copy the sheet holds.
        const QUuid id = action.id;
        return actionEditor(env,
            {action, RootActions::isNewAction(env, id), RootActions::destination(env, action),
                [env, id] { return RootActions::deleteAction(env, id); },
                [env](const GrowthAction& edited) { return RootActions::saveAction(env, edited); }},
            parent);
    };
    // Saving and deleting findings join with the research store.
    table.sheets[Kind::finding] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) {
        // The finding is always marked new, and both callbacks are left empty.
        return findingEditor(env, {FindingSheet::subject(sheet), true, {}, {}}, parent);
    };
    table.sheets[Kind::importing] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) {
        return importSheet(env,
            {sheet.candidates(), RootActions::existingProductIDs(env),
                [env](const QList<Product>& chosen) { return RootActions::importProducts(env, chosen); }},
            parent);
    };
    table.sheets[Kind::schedule] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) {
        return scheduleSheet(env, sheet.productSubject(), parent);
    };
    table.sheets[Kind::sendToTessaryn] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) {
        const GrowthAction& action = sheet.actionSubject();
        return sendToTessarynSheet(env, action, RootActions::productOf(env, action), parent);
    };
    table.sheets[Kind::post] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) {
        // The post studio gets the stored copy of the action looked up through `RootActions`. The
        // send sheet above uses the sheet's own subject.
        const GrowthAction action = RootActions::storedAction(env, sheet.actionSubject());
        return postStudio(env, action, RootActions::productOf(env, action), parent);
    };
    // Both functions already match the table's signatures, so they are stored directly without a
    // wrapping lambda.
    table.feedback = feedbackSheet;
    table.deleteConfirmation = deleteConfirmation;
}

} // namespace Quillstar::ViewSlots
