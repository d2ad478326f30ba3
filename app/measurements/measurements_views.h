#pragma once

#include "measurements/results_tab.h"

namespace Quillstar {

struct AppEnvironment;

// Where the measurement views meet the application: the Results tab that the
// product screen shows, over the application's own store, defaults and keyring.
namespace MeasurementsViews {

ResultsTab* resultsTab(const AppEnvironment& environment, const Product& product, ResultsTab::Flag showGoal,
                       QWidget* parent = nullptr);

} // namespace MeasurementsViews

} // namespace Quillstar
