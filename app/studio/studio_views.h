#pragma once

#include "data/growth_action.h"
#include "data/product.h"

#include <optional>

class QDialog;
class QWidget;

namespace Quillstar {

struct AppEnvironment;
struct ViewTable;

// The post studio as the main window opens it.
namespace StudioViews {

// Puts the studio in the view table as the post sheet.
void registerViews(ViewTable& table);

// The studio for the stored version of `action`, unshown.
QDialog* openStudio(const AppEnvironment& environment, const GrowthAction& action, const std::optional<Product>& product,
                    QWidget* parent);

} // namespace StudioViews

} // namespace Quillstar
