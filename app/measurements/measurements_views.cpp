/*
 * Builds the Results tab for a product. It passes the product's show-goal flag and the search
 * console services assembled from the environment's defaults and measurement store.
 */
#include "measurements_views.h"

#include "host/app_environment.h"

namespace Quillstar::MeasurementsViews {

ResultsTab* resultsTab(const AppEnvironment& environment, const Product& product, ResultsTab::Flag showGoal,
                       QWidget* parent)
{
    auto* tab = new ResultsTab(product, std::move(showGoal),
                               SearchConsoleServices::standard(*environment.defaults, *environment.measurements), parent);
    tab->setObjectName(QStringLiteral("resultsTab"));
    return tab;
}

} // namespace Quillstar::MeasurementsViews
