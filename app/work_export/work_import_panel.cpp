#include "work_import_panel.h"

#include "work_import.h"
#include "work_import_error.h"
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
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

Result startRestore(QWidget* parent)
{
    try {
        return {WorkImport::choose([parent] { return FilePanel::run(make(parent)); }), std::nullopt};
    } catch (const WorkImportError& error) {
        return {std::nullopt, error.message()};
    }
}

} // namespace Quillstar::WorkImportPanel
