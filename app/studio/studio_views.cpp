#include "studio_views.h"

#include "post_studio_view.h"

#include "data/action_store.h"
#include "host/app_environment.h"
#include "host/root_actions.h"
#include "host/view_table.h"
#include "research/research_store.h"

namespace Quillstar::StudioViews {

void registerViews(ViewTable& table)
{
    table.sheets[AppSheet::Kind::post] = [](const AppEnvironment& environment, const AppSheet& sheet, QWidget* parent) {
        const GrowthAction action = RootActions::storedAction(environment, sheet.actionSubject());
        return openStudio(environment, action, RootActions::productOf(environment, action), parent);
    };
}

QDialog* openStudio(const AppEnvironment& environment, const GrowthAction& action, const std::optional<Product>& product, QWidget* parent)
{
    // An action whose product is gone still opens, under a product with its id.
    Product owner = product.value_or(Product{});
    if (!product)
        owner.id = action.productID;
    // An environment without a research store (as in a bare shell) gives a studio without findings.
    const QList<ResearchFinding> findings = environment.research ? environment.research->findings() : QList<ResearchFinding>{};
    return new PostStudioView(action, owner, environment.actions->actions(), findings,
                              StudioStores{*environment.actions, environment.research, *environment.ai, *environment.usage},
                              StudioPlaces::standard(), {}, parent);
}

} // namespace Quillstar::StudioViews
