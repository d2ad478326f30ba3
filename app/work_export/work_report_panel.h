#pragma once

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

namespace Quillstar {

class ActionStore;
class MeasurementStore;
class ProductStore;
class ResearchStore;

// The save panel of the readable report.
namespace WorkReportPanel {

// The panel, set up but not shown: titled "Export Report", proposing
// "Quillstar report.md", Markdown or plain text.
QFileDialog* make(QWidget* parent);

// The "Export Report…" command: the report of the stores as they are now,
// saved where the user chooses with this panel. The sentence to show on
// failure, nothing otherwise.
std::optional<QString> exportReport(QWidget* parent, const ProductStore& products, const ActionStore& actions,
                                    const ResearchStore& research, const MeasurementStore& measurements);

} // namespace WorkReportPanel

} // namespace Quillstar
