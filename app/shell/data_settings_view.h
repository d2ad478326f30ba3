#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace Quillstar {

class ProductStore;

// The Data tab of the settings window: export of all work and the restore
// from an export, the readable report, the import of products from
// Tessaryn, and the way to the data folder.
class DataSettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr auto exportLabel = "Export your work";
    static constexpr auto exportTitle = "Export…";
    static constexpr auto exportFooter =
        "An export saves products, actions, channels, results and schedules as a JSON file, without API keys. "
        "Restoring adds what is missing and never replaces what is already here.";
    static constexpr auto restoreLabel = "Restore from an export";
    static constexpr auto restoreTitle = "Restore…";
    static constexpr auto reportLabel = "Readable report";
    static constexpr auto reportTitle = "Export Report…";
    static constexpr auto reportFooter = "A text file listing each product's goals, actions, saved channels and results.";
    static constexpr auto tessarynLabel = "Tessaryn";
    static constexpr auto importTitle = "Import Products…";
    static constexpr auto importFooter =
        "Copies the products you choose once. Tessaryn is not changed, and later edits in either app are not synchronized.";
    static constexpr auto storedLabel = "Stored on this computer";
    static constexpr auto revealTitle = "Show in File Manager";

    explicit DataSettingsView(ProductStore& products, QWidget* parent = nullptr);

    QPushButton* exportButton() const { return m_export; }
    QPushButton* restoreButton() const { return m_restore; }
    QPushButton* reportButton() const { return m_report; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* revealButton() const { return m_reveal; }

    // Saves an export of all work (asks where); reports its own failures.
    std::function<void()> onExport;
    // Asks for an export to restore; the settings window closes first, so
    // that the confirmation shows in the main window.
    std::function<void()> onRestore;
    // Saves the readable report (asks where); reports its own failures.
    std::function<void()> onReport;
    // Starts the import from Tessaryn; the settings window closes afterwards,
    // so that what follows shows in the main window.
    std::function<void()> onImport;

private:
    void updateButtons();

    ProductStore& m_products;
    QPushButton* m_export;
    QPushButton* m_restore;
    QPushButton* m_report;
    QPushButton* m_import;
    QPushButton* m_reveal;
};

} // namespace Quillstar
