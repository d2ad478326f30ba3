#include "work_export_panel.h"

#include "work_export.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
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
    // Start where people keep their files, not wherever the program was started.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog->setDirectory(QDir(documents).exists() ? documents : QDir::homePath());
    dialog->selectFile(QString::fromLatin1(WorkExport::defaultFileName));
    dialog->setWindowModality(Qt::ApplicationModal);
    return dialog;
}

std::optional<QString> chooseLocation(QWidget* parent)
{
    QPointer<QFileDialog> dialog = make(parent);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // The parent may have gone away while the panel was open.
    if (!dialog)
        return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    delete dialog;
    if (!accepted || files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

std::optional<QString> exportWork(QWidget* parent)
{
    return WorkExport::save([parent] { return chooseLocation(parent); });
}

} // namespace Quillstar::WorkExportPanel
