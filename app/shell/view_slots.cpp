#include "view_slots.h"

#include "placeholder_dialog.h"
#include "placeholder_view.h"
#include "router.h"

#include "core/uuid.h"
#include "data/product_store.h"

#include <QListWidget>

namespace Quillstar::ViewSlots {

namespace {

const QString notYet = QStringLiteral("%1 is not part of this version of Quillstar yet.");

QString displayName(const Product& product)
{
    return product.name.trimmed().isEmpty() ? QStringLiteral("Untitled Product") : product.name;
}

// A plain list of the overview and the products that follows and sets the
// router's selection.
class PlaceholderSidebar : public QListWidget {
public:
    PlaceholderSidebar(const AppEnvironment& environment, QWidget* parent) : QListWidget(parent), m_environment(environment)
    {
        setObjectName(QStringLiteral("sidebar"));
        setFrameShape(QFrame::NoFrame);
        connect(environment.store, &ProductStore::changed, this, &PlaceholderSidebar::rebuild);
        connect(environment.router, &Router::selectionChanged, this, &PlaceholderSidebar::follow);
        connect(this, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
            if (m_rebuilding || !item)
                return;
            const QString id = item->data(Qt::UserRole).toString();
            const auto uuid = QSCore::parseUuid(id);
            m_environment.router->setSelection(uuid ? SidebarItem::product(*uuid) : SidebarItem::overview());
        });
        rebuild();
    }

private:
    void rebuild()
    {
        m_rebuilding = true;
        clear();
        const auto add = [this](const QString& text, const QString& id) {
            auto* item = new QListWidgetItem(text, this);
            item->setData(Qt::UserRole, id);
            item->setSizeHint(QSize(0, 28));
        };
        add(QStringLiteral("Overview"), {});
        for (const Product& product : m_environment.store->products())
            add(displayName(product), QSCore::uuidText(product.id));
        m_rebuilding = false;
        follow();
    }

    void follow()
    {
        const auto& selection = m_environment.router->selection();
        const QString id = selection && selection->productID ? QSCore::uuidText(*selection->productID) : QString();
        m_rebuilding = true;
        setCurrentItem(nullptr);
        for (int row = 0; row < count(); ++row) {
            if (selection && item(row)->data(Qt::UserRole).toString() == id) {
                setCurrentRow(row);
                break;
            }
        }
        m_rebuilding = false;
    }

    AppEnvironment m_environment;
    bool m_rebuilding = false;
};

QDialog* sheet(const char* objectName, const QString& title, const QString& feature, QWidget* parent)
{
    return new PlaceholderDialog(QString::fromLatin1(objectName), title, notYet.arg(feature), parent);
}

} // namespace

QWidget* sidebar(const AppEnvironment& environment, QWidget* parent)
{
    return new PlaceholderSidebar(environment, parent);
}

QWidget* welcome(const AppEnvironment&, QWidget* parent)
{
    auto* view = new PlaceholderView(QStringLiteral("Welcome to Quillstar"),
        QStringLiteral("Add your first product with File ▸ New Product to plan its launch."), parent);
    view->setObjectName(QStringLiteral("welcome"));
    return view;
}

QWidget* overview(const AppEnvironment& environment, QWidget* parent)
{
    auto* view = new PlaceholderView(QStringLiteral("Overview"), notYet.arg(QStringLiteral("The overview dashboard")), parent);
    view->setObjectName(QStringLiteral("overview"));
    Q_UNUSED(environment);
    return view;
}

QWidget* productScreen(const AppEnvironment& environment, const QUuid& productID, QWidget* parent)
{
    auto* view = new PlaceholderView({}, {}, parent);
    view->setObjectName(QStringLiteral("productScreen"));
    const auto refresh = [view, environment, productID] {
        const auto& products = environment.store->products();
        const auto it = std::find_if(products.begin(), products.end(), [&](const Product& p) { return p.id == productID; });
        if (it != products.end())
            view->setTitle(displayName(*it));
        view->setNote(title(environment.router->tab()) + QStringLiteral(" — ") + notYet.arg(QStringLiteral("The product screen")));
    };
    QObject::connect(environment.store, &ProductStore::changed, view, refresh);
    QObject::connect(environment.router, &Router::tabChanged, view, refresh);
    refresh();
    return view;
}

QWidget* settingsWindow(const AppEnvironment&)
{
    auto* window = new PlaceholderDialog(
        QStringLiteral("settingsWindow"), QStringLiteral("Settings"), notYet.arg(QStringLiteral("The settings window")));
    window->setModal(false);
    return window;
}

QDialog* productEditor(const AppEnvironment&, ProductEditorArguments arguments, QWidget* parent)
{
    return sheet("productEditor", arguments.isNew ? QStringLiteral("Add Product") : QStringLiteral("Edit Product"),
        QStringLiteral("The product editor"), parent);
}

QDialog* actionEditor(const AppEnvironment&, ActionEditorArguments arguments, QWidget* parent)
{
    return sheet("actionEditor", arguments.isNew ? QStringLiteral("Add Action") : QStringLiteral("Edit Action"),
        QStringLiteral("The action editor"), parent);
}

QDialog* findingEditor(const AppEnvironment&, FindingEditorArguments arguments, QWidget* parent)
{
    return sheet("findingEditor", arguments.isNew ? QStringLiteral("Add Channel") : QStringLiteral("Edit Channel"),
        QStringLiteral("The channel editor"), parent);
}

QDialog* importSheet(const AppEnvironment&, ImportSheetArguments, QWidget* parent)
{
    return sheet("importSheet", QStringLiteral("Import from Tessaryn"), QStringLiteral("Importing from Tessaryn"), parent);
}

QDialog* scheduleSheet(const AppEnvironment&, const Product&, QWidget* parent)
{
    return sheet("scheduleSheet", QStringLiteral("Research Schedule"), QStringLiteral("Scheduled research"), parent);
}

QDialog* sendToTessarynSheet(const AppEnvironment&, const GrowthAction&, const std::optional<Product>&, QWidget* parent)
{
    return sheet("sendToTessarynSheet", QStringLiteral("Send to Tessaryn"), QStringLiteral("Sending actions to Tessaryn"), parent);
}

QDialog* postStudio(const AppEnvironment&, const GrowthAction&, const std::optional<Product>&, QWidget* parent)
{
    return sheet("postStudio", QStringLiteral("Post Studio"), QStringLiteral("The post studio"), parent);
}

QDialog* feedbackSheet(const AppEnvironment&, QWidget* parent)
{
    return sheet("feedbackSheet", QStringLiteral("Send Feedback"), QStringLiteral("Sending feedback"), parent);
}

QDialog* deleteConfirmation(const AppEnvironment&, const Product& product, QWidget* parent)
{
    return sheet("deleteConfirmation", QStringLiteral("Delete “%1”?").arg(displayName(product)),
        QStringLiteral("Deleting a product with all its work"), parent);
}

} // namespace Quillstar::ViewSlots
