#pragma once

#include "app_environment.h"

#include "data/growth_action.h"
#include "data/product.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

namespace Quillstar {

// What the main window's root view decides and does, apart from drawing:
// which screen the detail column shows, and what each sheet's confirm does.
// A confirm that fails leaves the sheet open (the store's own error shows in
// the alert) and returns false.
namespace RootActions {

// The product of the sidebar selection; nothing for the overview, no
// selection, or an id no product has any more.
std::optional<Product> selectedProduct(const AppEnvironment& environment);

enum class Detail { product, overview, welcome };
// The selected product's screen, else the overview when there are products,
// else the welcome screen.
Detail detail(const AppEnvironment& environment);

// Product editor. A product saved for the first time is selected and opens
// on its Plan tab; an existing one keeps the selection and tab.
bool isNewProduct(const AppEnvironment& environment, const QUuid& id);
bool saveProduct(const AppEnvironment& environment, const Product& edited);

// Action editor.
bool isNewAction(const AppEnvironment& environment, const QUuid& id);
// The website of the action's product (where campaign links lead), or "".
QString destination(const AppEnvironment& environment, const GrowthAction& action);
bool saveAction(const AppEnvironment& environment, const GrowthAction& edited);
bool deleteAction(const AppEnvironment& environment, const QUuid& id);

// Import sheet: the chosen products are added and the first is selected.
QSet<QUuid> existingProductIDs(const AppEnvironment& environment);
bool importProducts(const AppEnvironment& environment, const QList<Product>& chosen);

// The product an action belongs to, when the store still holds it.
std::optional<Product> productOf(const AppEnvironment& environment, const GrowthAction& action);
// The stored version of an action, else the action as given.
GrowthAction storedAction(const AppEnvironment& environment, const GrowthAction& action);

// Closes whatever sheet is open.
void closeSheet(const AppEnvironment& environment);

} // namespace RootActions

} // namespace Quillstar
