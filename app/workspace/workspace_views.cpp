#include "workspace_views.h"

#include "finding_editor.h"
#include "product_editor.h"
#include "research/research_store.h"
#include "shell/app_environment.h"
#include "shell/root_actions.h"
#include "shell/router.h"
#include "shell/view_table.h"

namespace Quillstar::WorkspaceViews {

void registerViews(ViewTable& table)
{
    // The root view closes the sheet once the product is stored; a refused
    // save leaves it open with the user's edits and the store's sentence
    // goes to the main window's alert.
    table.sheets[AppSheet::Kind::product] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) -> QDialog* {
        const Product& product = sheet.productSubject();
        auto* editor = new ProductEditor(product, RootActions::isNewProduct(env, product.id),
                                         [env](const Product& edited) { RootActions::saveProduct(env, edited); }, parent);
        editor->setObjectName(QStringLiteral("productEditor"));
        return editor;
    };

    // Saving and deleting close the sheet only once the research store has
    // written the change.
    table.sheets[AppSheet::Kind::finding] = [](const AppEnvironment& env, const AppSheet& sheet, QWidget* parent) -> QDialog* {
        const ResearchFinding& finding = sheet.findingSubject();
        const QUuid id = finding.id;
        const auto& stored = env.research->findings();
        const bool isNew = std::none_of(stored.begin(), stored.end(), [&](const ResearchFinding& f) { return f.id == id; });
        const auto closeWhen = [env](bool written) {
            if (written)
                env.router->setSheet(std::nullopt);
        };
        auto* editor = new FindingEditor(
            finding, isNew, [env, id, closeWhen] { closeWhen(env.research->delete_(id)); },
            [env, closeWhen](const ResearchFinding& edited) { closeWhen(env.research->save(edited)); }, parent);
        editor->setObjectName(QStringLiteral("findingEditor"));
        return editor;
    };
}

} // namespace Quillstar::WorkspaceViews
