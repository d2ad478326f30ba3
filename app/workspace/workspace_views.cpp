#include "workspace_views.h"

#include "action_editor.h"
#include "product_view.h"

#include "data/product_store.h"
#include "shell/app_environment.h"
#include "shell/root_actions.h"
#include "shell/view_table.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace Quillstar::WorkspaceViews {

namespace {

QWidget* productScreen(const AppEnvironment& environment, const QUuid& productID, QWidget* parent)
{
    const QList<Product>& products = environment.store->products();
    const auto it = std::find_if(products.begin(), products.end(), [&](const Product& p) { return p.id == productID; });
    if (it == products.end())
        return new QWidget(parent); // the shell leaves a product that is gone at once
    ProductView::Hooks hooks;
    // Only links that passed the usable-link test reach this.
    hooks.openLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    hooks.copy = [](const QString& text) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    };
    return new ProductView(*it,
                           {environment.router, environment.actions, environment.research, environment.plans, environment.ai,
                            environment.usage},
                           *environment.store, std::move(hooks), parent);
}

QDialog* actionEditor(const AppEnvironment& environment, const AppSheet& sheet, QWidget* parent)
{
    const GrowthAction& action = sheet.actionSubject();
    const QUuid id = action.id;
    ActionEditor::Arguments arguments;
    arguments.action = action;
    arguments.isNew = RootActions::isNewAction(environment, id);
    arguments.destination = RootActions::destination(environment, action);
    arguments.deleteAction = [environment, id] { RootActions::deleteAction(environment, id); };
    arguments.save = [environment](const GrowthAction& edited) { RootActions::saveAction(environment, edited); };
    // The campaign link sheet joins with its own subsystem; until then "Create…" is not offered.
    return new ActionEditor(std::move(arguments), parent);
}

} // namespace

void registerViews(ViewTable& table)
{
    table.screens[ViewTable::Screen::product] = [](const AppEnvironment& environment, const std::optional<QUuid>& productID,
                                                   QWidget* parent) {
        return productScreen(environment, productID.value_or(QUuid()), parent);
    };
    table.sheets[AppSheet::Kind::action] = actionEditor;
}

} // namespace Quillstar::WorkspaceViews
