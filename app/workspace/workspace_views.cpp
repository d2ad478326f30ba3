/*
 * Registers the product workspace's screen and its action, product and finding sheets in the
 * shell's ViewTable, keyed by screen or sheet kind. Each entry takes the application environment,
 * the routed subject and a parent, and returns a widget the parent owns. The product screen looks
 * up its product in the product store and builds a ProductView, with hooks for opening links,
 * building the results tab and copying text. Each editor learns from the environment's stores
 * whether its subject is new, and gets save or delete callbacks that capture the environment by
 * value, so they outlive registerViews. The finding editor closes its sheet through the router
 * only when the research store reports that the write succeeded.
 */
#include "workspace_views.h"

#include "action_editor.h"
#include "finding_editor.h"
#include "product_editor.h"
#include "product_view.h"

#include "companion/tessaryn_import.h"
#include "data/product_store.h"
#include "host/app_environment.h"
#include "host/root_actions.h"
#include "host/router.h"
#include "host/view_table.h"
#include "measurements/measurements_views.h"
#include "research/campaign_link_view.h"
#include "research/finding_sheet.h"
#include "research/research_store.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace Quillstar::WorkspaceViews {

namespace {

QWidget* productScreen(const AppEnvironment& environment, const QUuid& productID, QWidget* parent)
{
    const QList<Product>& products = environment.store->products();
    // A linear search over every stored product, matching on id.
    const auto it = std::find_if(products.begin(), products.end(), [&](const Product& p) { return p.id == productID; });
    // An id with no stored product yields an empty widget rather than null, so the table always
    // gets something to show.
    if (it == products.end())
        return new QWidget(parent); // the shell leaves a product that is gone at once
    ProductView::Hooks hooks;
    // Only links that passed the usable-link test reach this.
    hooks.openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // The environment is copied into the hook, so it stays usable after productScreen returns; the
    // flag is moved on to the results tab.
    hooks.resultsTab = [environment](const Product& product, ResultsTab::Flag showGoal) {
        return MeasurementsViews::resultsTab(environment, product, std::move(showGoal));
    };
    hooks.copy = [](const QString& text) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    };
    // The shared services are braced positionally, so their order must match the field order of
    // the struct ProductView takes.
    return new ProductView(*it,
                           {environment.router, environment.actions, environment.research, environment.plans, environment.ai,
                            environment.usage, environment.schedules, environment.measurements,
                            environment.handoffs},
                           *environment.store, std::move(hooks), parent);
}

QDialog* actionEditor(const AppEnvironment& environment, const AppSheet& sheet, QWidget* parent)
{
    const GrowthAction& action = sheet.actionSubject();
    // The id is copied so that the delete callback holds its own value rather than referring into
    // the sheet.
    const QUuid id = action.id;
    ActionEditor::Arguments arguments;
    arguments.action = action;
    arguments.isNew = RootActions::isNewAction(environment, id);
    arguments.destination = RootActions::destination(environment, action);
    arguments.deleteAction = [environment, id] { RootActions::deleteAction(environment, id); };
    arguments.save = [environment](const GrowthAction& edited) { RootActions::saveAction(environment, edited); };
    // Opens a window-modal CampaignLinkView over `over`. The view deletes itself on close, and
    // open() returns at once, so the chosen link reaches `use` later.
    arguments.openCampaignLink = [](QWidget* over, const QString& destination, const QString& source,
                                    std::function<void(QString)> use) {
        auto* sheet = new CampaignLinkView(destination, source, [use](const QString& link) { use(link); }, over);
        sheet->setObjectName(QStringLiteral("campaignLinkSheet"));
        sheet->setWindowModality(Qt::WindowModal);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
    };
    return new ActionEditor(std::move(arguments), parent);
}

} // namespace

void registerViews(ViewTable& table)
{
    table.screens[ViewTable::Screen::product] = [](const AppEnvironment& environment, const std::optional<QUuid>& productID,
                                                   QWidget* parent) {
        // A missing product id becomes a null QUuid, which goes through the same lookup as any
        // other id.
        return productScreen(environment, productID.value_or(QUuid()), parent);
    };
    // actionEditor already has the table's sheet signature, so it is stored directly.
    table.sheets[AppSheet::Kind::action] = actionEditor;

    // The root view closes the sheet once the product is stored; a refused
    // save leaves it open with the user's edits and the store's sentence
    // goes to the main window's alert.
    table.sheets[AppSheet::Kind::product] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) -> QDialog* {
        const Product& product = sheet.productSubject();
        // A product imported from the companion keeps the companion's id.
        const auto lookup = [database = TessarynImport::databaseFile()](const QUuid& id) {
            return TessarynImport::readProduct(id, database);
        };
        auto* editor = new ProductEditor(product, RootActions::isNewProduct(env, product.id),
                                         [env](const Product& edited) { RootActions::saveProduct(env, edited); }, lookup,
                                         parent);
        editor->setObjectName(QStringLiteral("productEditor"));
        return editor;
    };

    // Saving and deleting close the sheet only once the research store has
    // written the change.
    table.sheets[AppSheet::Kind::finding] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) -> QDialog* {
        const ResearchFinding& finding = FindingSheet::subject(sheet);
        const QUuid id = finding.id;
        const auto& stored = env.research->findings();
        // The finding is new when no stored finding shares its id; with an empty store, every
        // finding counts as new.
        const bool isNew = std::none_of(stored.begin(), stored.end(), [&](const ResearchFinding& f) { return f.id == id; });
        // A false result from the store leaves the sheet open with the editor's contents.
        const auto closeWhen = [env](bool written) {
            if (written)
                env.router->setSheet(std::nullopt);
        };
        // Delete and save both report through closeWhen; the delete callback captures the id by
        // value.
        auto* editor = new FindingEditor(
            finding, isNew, [env, id, closeWhen] { closeWhen(env.research->delete_(id)); },
            [env, closeWhen](const ResearchFinding& edited) { closeWhen(env.research->save(edited)); }, parent);
        editor->setObjectName(QStringLiteral("findingEditor"));
        return editor;
    };
}

} // namespace Quillstar::WorkspaceViews
