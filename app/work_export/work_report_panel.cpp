/*
 * Builds the report's save panel and gives it to the shared report export as the way to ask for a
 * location. The panel's result, a path or nothing on cancel, goes back through FilePanel::run to
 * WorkReport::exportReport, which writes the file.
 */
#include "work_report_panel.h"

#include "work_report.h"
#include "kit/file_panel.h"

#include <QDir>
#include <QFileDialog>

namespace Quillstar::WorkReportPanel {

namespace {

const QStringList filters = {QStringLiteral("Markdown (*.md)"), QStringLiteral("Plain text (*.txt)")};
const QString markdownSuffix = QStringLiteral("md");

} // namespace

QFileDialog* make(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, QString::fromLatin1(WorkReport::panelTitle));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    // A name typed without a suffix gets ".md", whichever of the two filters is selected.
    dialog->setDefaultSuffix(markdownSuffix);
    dialog->setDirectory(FilePanel::startFolder());
    dialog->selectFile(QString::fromLatin1(WorkReport::defaultFileName));
    return dialog;
}

std::optional<QString> exportReport(QWidget* parent, const ProductStore& products, const ActionStore& actions,
                                    const ResearchStore& research, const MeasurementStore& measurements)
{
    // The lambda makes a new panel on each call, so every export starts from the default name and
    // start folder.
    return WorkReport::exportReport(products, actions, research, measurements,
                                    [parent] { return FilePanel::run(make(parent)); });
}

} // namespace Quillstar::WorkReportPanel
