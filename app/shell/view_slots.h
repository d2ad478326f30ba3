#pragma once

#include "host/app_environment.h"

#include "data/growth_action.h"
#include "data/product.h"
#include "research/research_finding.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace Quillstar {

struct ViewTable;

// The shell's screens and sheets and the calm notices that stand in for the
// views not built yet (each says so). `registerViews` puts them in the view
// table; a subsystem whose view replaces a notice registers its own factory
// for that kind in its own registration file, after these.
namespace ViewSlots {

// Registers every view below under its kind.
void registerViews(ViewTable& table);

// Main window: the sidebar column.
QWidget* sidebar(const AppEnvironment& environment, QWidget* parent);
// Main window detail column: no products yet.
QWidget* welcome(const AppEnvironment& environment, QWidget* parent);
// Main window detail column: products, none selected.
QWidget* overview(const AppEnvironment& environment, QWidget* parent);
// Main window detail column: one product, built afresh for every product id.
QWidget* productScreen(const AppEnvironment& environment, const QUuid& productID, QWidget* parent);

struct ProductEditorArguments {
    Product product;
    bool isNew = false;
    std::function<bool(const Product&)> save;
};
QDialog* productEditor(const AppEnvironment& environment, ProductEditorArguments arguments, QWidget* parent);

struct ActionEditorArguments {
    GrowthAction action;
    bool isNew = false;
    QString destination;
    std::function<bool()> deleteAction; // after the editor's own confirmation
    std::function<bool(const GrowthAction&)> save;
};
QDialog* actionEditor(const AppEnvironment& environment, ActionEditorArguments arguments, QWidget* parent);

struct FindingEditorArguments {
    ResearchFinding finding;
    bool isNew = false;
    std::function<bool()> deleteFinding; // absent until the research store joins
    std::function<bool(const ResearchFinding&)> save; // absent until the research store joins
};
QDialog* findingEditor(const AppEnvironment& environment, FindingEditorArguments arguments, QWidget* parent);

struct ImportSheetArguments {
    QList<Product> candidates;
    QSet<QUuid> existingIDs;
    std::function<bool(const QList<Product>&)> importSelected;
};
QDialog* importSheet(const AppEnvironment& environment, ImportSheetArguments arguments, QWidget* parent);

// Saves through the schedule store and closes itself.
QDialog* scheduleSheet(const AppEnvironment& environment, const Product& product, QWidget* parent);

// `product` is absent when the store no longer holds the action's product.
QDialog* sendToTessarynSheet(const AppEnvironment& environment, const GrowthAction& action, const std::optional<Product>& product,
    QWidget* parent);

// Saves into the action store and closes itself.
QDialog* postStudio(const AppEnvironment& environment, const GrowthAction& action, const std::optional<Product>& product,
    QWidget* parent);

// Shown while the router's feedback flag is set.
QDialog* feedbackSheet(const AppEnvironment& environment, QWidget* parent);

// Shown while the router holds a product waiting for its deletion to be
// confirmed; "Delete Product" deletes it with all its work.
QDialog* deleteConfirmation(const AppEnvironment& environment, const Product& product, QWidget* parent);

} // namespace ViewSlots

} // namespace Quillstar
