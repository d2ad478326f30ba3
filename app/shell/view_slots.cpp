#include "view_slots.h"

#include "alert_icon.h"
#include "data_settings_view.h"
#include "feedback_sheet.h"
#include "feedback_sheet_model.h"
#include "overview_view.h"
#include "placeholder_dialog.h"
#include "placeholder_view.h"
#include "root_actions.h"
#include "router.h"
#include "settings_window.h"
#include "sidebar.h"
#include "kit/theme.h"
#include "welcome_view.h"

#include "ai_settings/ai_settings_view.h"
#include "data/product_store.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace Quillstar::ViewSlots {

namespace {

// What a screen or sheet that is not part of this version says.
const QString notAvailable = QStringLiteral("%1 is not available in this version of Quillstar.");
const QString productScreenFeature = QStringLiteral("The product workspace");
const QString productEditorFeature = QStringLiteral("Adding and editing products");
const QString actionEditorFeature = QStringLiteral("Editing actions");
const QString findingEditorFeature = QStringLiteral("Editing channels");
const QString importFeature = QStringLiteral("Importing from Tessaryn");
const QString scheduleFeature = QStringLiteral("Scheduled research");
const QString sendToTessarynFeature = QStringLiteral("Sending actions to Tessaryn");
const QString postStudioFeature = QStringLiteral("The post studio");

// The delete confirmation.
const QString deleteTitlePrefix = QStringLiteral("Delete ");
const QString deleteTitleSuffix = QStringLiteral("?");
const QString deleteMessage = QStringLiteral(
    "Its actions, channels, goals, results and research schedule are deleted too. This cannot be undone. "
    "Export your work first if you want a copy.");
const QString deleteButtonTitle = QStringLiteral("Delete Product");
const QString cancelTitle = QStringLiteral("Cancel");
constexpr int confirmationWidth = 420;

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
    view->onOpenSettings = environment.showSettings;

    // The list shows the router's selection, whoever set it.
    const auto follow = [view, router] { view->setSelection(router->selectedProductID()); };
    QObject::connect(router, &Router::selectionChanged, view, follow);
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
    auto* view = new OverviewView(*environment.store, *environment.actions, parent);
    view->setObjectName(QStringLiteral("overview"));
    Router* router = environment.router;
    view->onOpenProduct = [router](const QUuid& id, bool toPlan) { openProduct(router, id, toPlan); };
    view->onNewProduct = [router] { router->newProduct(); };
    view->onImport = [router] { router->startImport(); };
    return view;
}

QWidget* productScreen(const AppEnvironment& environment, const QUuid& productID, QWidget* parent)
{
    auto* view = new PlaceholderView({}, notAvailable.arg(productScreenFeature), parent);
    view->setObjectName(QStringLiteral("productScreen"));
    const auto refresh = [view, environment, productID] {
        const auto& products = environment.store->products();
        const auto it = std::find_if(products.begin(), products.end(), [&](const Product& p) { return p.id == productID; });
        if (it != products.end())
            view->setTitle(it->name);
    };
    QObject::connect(environment.store, &ProductStore::changed, view, refresh);
    refresh();
    return view;
}

SettingsWindow* settingsWindow(const AppEnvironment& environment)
{
    auto* window = new SettingsWindow(*environment.store, *environment.defaults, aiSettingsTab(environment));
    window->setObjectName(QStringLiteral("settingsWindow"));
    DataSettingsView* data = window->dataTab();
    data->onExport = environment.work.exportWork;
    Router* router = environment.router;
    data->onImport = [router] { router->startImport(); };
    return window;
}

QWidget* aiSettingsTab(const AppEnvironment& environment)
{
    if (!environment.ai || !environment.usage)
        return nullptr;
    return new AISettingsView(*environment.ai, *environment.usage);
}

QDialog* productEditor(const AppEnvironment&, ProductEditorArguments arguments, QWidget* parent)
{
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
    const QString title = deleteTitlePrefix + product.name + deleteTitleSuffix;
    auto* box = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("deleteConfirmation"));
    // The product's name is the user's own text.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(deleteMessage);
    QPushButton* remove = box->addButton(deleteButtonTitle, QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("deleteProduct"));
    QPalette destructive = remove->palette();
    destructive.setColor(QPalette::ButtonText, Theme::red(destructive));
    remove->setPalette(destructive);
    QPushButton* cancel = box->addButton(cancelTitle, QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setIconPixmap(AlertIcon::pixmap(*box));
    // The question stands out above its explanation, as in the error alert.
    if (auto* question = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = question->font();
        font.setBold(true);
        question->setFont(font);
    }
    // Wide enough that the message reads in a few lines, not a column.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(confirmationWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
            grid->columnCount());
    QObject::connect(remove, &QPushButton::clicked, box, [environment, product] { RootActions::deleteProduct(environment, product); });
    return box;
}

} // namespace Quillstar::ViewSlots
