/*
 * Sets up the save panel of the work export and runs the export behind it. exportWork opens a busy
 * indicator first. The location callback it hands to WorkExport::save cancels that indicator
 * before it shows the panel. When save reports back, the indicator is deleted before the failure
 * sentence is passed on to `finished`.
 */
#include "work_export_panel.h"

#include "work_busy_indicator.h"
#include "work_export.h"
#include "kit/file_panel.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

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
    dialog->setDefaultSuffix(jsonSuffix);
    // The panel opens in the folder FilePanel proposes and suggests the export's default file
    // name.
    dialog->setDirectory(FilePanel::startFolder());
    dialog->selectFile(QString::fromLatin1(WorkExport::defaultFileName));
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog;
}

std::optional<QString> chooseLocation(QWidget* parent)
{
    return FilePanel::run(make(parent));
}

void exportWork(QObject* receiver, QWidget* parent, WorkExport::Finished finished)
{
    QPointer<QProgressDialog> progress = WorkBusyIndicator::open(parent, title, progressLabel);
    // Both are held as QPointer, so a parent or indicator destroyed before save calls this becomes
    // null instead of dangling.
    const auto choose = [parent = QPointer<QWidget>(parent), progress] {
        if (progress)
            progress->cancel();
        return chooseLocation(parent);
    };
    WorkExport::save(receiver, choose, [progress, finished = std::move(finished)](std::optional<QString> failure) {
        // Deleting through a QPointer that is already null does nothing, so an indicator that is
        // gone is no problem.
        delete progress.data();
        finished(std::move(failure));
    });
}

} // namespace Quillstar::WorkExportPanel
