#pragma once

#include "app_sheet.h"

#include <QUuid>
#include <functional>
#include <map>
#include <optional>

class QDialog;
class QWidget;

namespace Quillstar {

struct AppEnvironment;

// The screens and sheets of the main window, by kind. The shell asks this
// table for a view and knows none of them; each subsystem fills in its own
// kinds from a registration file of its own (the shell's is view_slots.cpp),
// and the application collects them all in `applicationViews()`. A later
// registration of a kind replaces an earlier one, so a subsystem that joins
// replaces the calm notice the shell registers for a view not built yet.
//
// Screens live as long as the shell shows them; the shell may build one
// without a parent and place it itself. Sheets are returned unshown: the root
// view makes them window-modal, opens them, and closes them when the router's
// sheet changes; a sheet that closes itself closes the router's sheet too.
struct ViewTable {
    enum class Screen { sidebar, welcome, overview, product };

    // `productID` is set for the product screen only, which is built afresh
    // for every product.
    using ScreenFactory = std::function<QWidget*(const AppEnvironment&, const std::optional<QUuid>& productID, QWidget* parent)>;
    using SheetFactory = std::function<QDialog*(const AppEnvironment&, const AppSheet& sheet, QWidget* parent)>;
    // Shown while the router's feedback flag is set.
    using FeedbackFactory = std::function<QDialog*(const AppEnvironment&, QWidget* parent)>;
    // Shown while the router holds a product waiting for its deletion to be confirmed.
    using DeleteConfirmationFactory = std::function<QDialog*(const AppEnvironment&, const Product& product, QWidget* parent)>;
    // Shown while the plan store holds a preview, one sheet per preview id;
    // the payload is the plan store's preview.
    using PlanReviewFactory = std::function<QDialog*(const AppEnvironment&, const Payload& preview, QWidget* parent)>;

    std::map<Screen, ScreenFactory> screens;
    std::map<AppSheet::Kind, SheetFactory> sheets;
    FeedbackFactory feedback;
    DeleteConfirmationFactory deleteConfirmation;
    PlanReviewFactory planReview;

    // The view of that kind; every kind the shell shows must be registered.
    QWidget* screen(Screen kind, const AppEnvironment& environment, const std::optional<QUuid>& productID, QWidget* parent) const;
    QDialog* sheet(const AppEnvironment& environment, const AppSheet& sheet, QWidget* parent) const;
};

} // namespace Quillstar
