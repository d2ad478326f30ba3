/*
 * Sets up the open panel of the restore and runs the reading behind it. startRestore asks for a
 * file and hands the path to read. read shows a busy indicator while WorkImport::open works on a
 * worker thread, and deletes it before passing the outcome on.
 */
#include "work_import_panel.h"

#include "work_busy_indicator.h"
#include "kit/file_panel.h"

#include <QFileDialog>

namespace Quillstar::WorkImportPanel {

namespace {

const QString jsonFilter = QStringLiteral("JSON (*.json)");

} // namespace

QFileDialog* make(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, QString::fromLatin1(title), FilePanel::startFolder(), jsonFilter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that already exists can be chosen.
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

void startRestore(QObject* receiver, QWidget* parent, WorkImport::OpenFinished finished)
{
    const auto path = FilePanel::run(make(parent));
    // A cancelled panel or an empty path ends with an Opened that has neither field, which is how
    // `finished` hears a cancel.
    if (!path || path->isEmpty())
        return finished({});
    read(receiver, parent, *path, std::move(finished));
}

void read(QObject* receiver, QWidget* parent, const QString& path, WorkImport::OpenFinished finished)
{
    QPointer<QProgressDialog> progress = WorkBusyIndicator::open(parent, title, readingLabel);
    WorkImport::open(receiver, path, [progress, finished = std::move(finished)](WorkImport::Opened opened) {
        // The indicator goes before `finished` runs; if it is already gone, the QPointer is null
        // and nothing is deleted.
        delete progress.data();
        finished(std::move(opened));
    });
}

} // namespace Quillstar::WorkImportPanel
