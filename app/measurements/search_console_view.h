#pragma once

#include "measurements/search_console_form.h"
#include "kit/sheet_scaffold.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Quillstar {

class ActivityIndicator;

namespace EditorFields {
class RedText;
}

// The sheet that connects one product to Google Search Console and fetches
// its last 28 days. The state and the fetch are the form's; the sheet closes
// when a report was stored, and a fetch still under way when it closes
// stores its report without touching it.
class SearchConsoleView : public SheetScaffold {
    Q_OBJECT

public:
    // Asks for a key file; nothing when the user cancels.
    using ChooseFile = std::function<std::optional<QString>(QWidget* parent)>;

    SearchConsoleView(const QUuid& productID, SearchConsoleServices services, QWidget* parent = nullptr,
                      ChooseFile chooseFile = openKeyFile);

    // A file panel for a single JSON file.
    static std::optional<QString> openKeyFile(QWidget* parent);

    SearchConsoleForm& form() const { return *m_form; }
    QLineEdit* propertyField() const { return m_property; }
    QLabel* accountLabel() const { return m_account; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* useSavedButton() const { return m_useSaved; }
    QPushButton* removeButton() const { return m_remove; }
    bool showsProgress() const;
    // The message shown, or nothing.
    std::optional<QString> errorText() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void refresh();

    SearchConsoleForm* m_form;
    ChooseFile m_chooseFile;
    QLineEdit* m_property;
    QLabel* m_account;
    QPushButton* m_choose;
    QPushButton* m_useSaved;
    QPushButton* m_remove;
    QWidget* m_progress;
    EditorFields::RedText* m_error;
};

} // namespace Quillstar
