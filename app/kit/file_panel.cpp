/*
 * Gives file panels a starting folder and runs them modally until a single path is chosen.
 */
#include "file_panel.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace Quillstar::FilePanel {

QString startFolder()
{
    // Where people keep their files, not wherever the program was started.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

std::optional<QString> run(QFileDialog* panel)
{
    // A guarded pointer, since the panel can be destroyed while exec runs its own event loop.
    QPointer<QFileDialog> dialog = panel;
    dialog->setWindowModality(Qt::ApplicationModal);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    delete dialog;
    // A cancel, an empty selection or an empty first path all give no result; only the first
    // selected file is returned.
    if (!accepted || files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace Quillstar::FilePanel
