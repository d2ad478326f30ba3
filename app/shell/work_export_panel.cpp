/*
 * Builds the save panel for the work export and hands it to WorkExport::save. That call builds the
 * document before asking where to save it, so the panel appears only once the export can be
 * written.
 */
#include "work_export_panel.h"

#include "file_panel.h"
#include "work_export.h"

#include <QFileDialog>

namespace Quillstar::WorkExportPanel {

namespace {

const QString jsonFilter = QStringLiteral("JSON (*.json)");
const QString jsonSuffix = QStringLiteral("json");

} // namespace

QFileDialog* make(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, QString::fromLatin1(title));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(jsonFilter);
    // The default suffix makes a name typed without an extension end in .json.
    dialog->setDefaultSuffix(jsonSuffix);
    dialog->setDirectory(FilePanel::startFolder());
    dialog->selectFile(QString::fromLatin1(WorkExport::defaultFileName));
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog;
}

std::optional<QString> chooseLocation(QWidget* parent)
{
    return FilePanel::run(make(parent));
}

std::optional<QString> exportWork(QWidget* parent)
{
    return WorkExport::save([parent] { return chooseLocation(parent); });
}

} // namespace Quillstar::WorkExportPanel
