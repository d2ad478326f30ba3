#pragma once

#include "agents/connection_check.h"
#include "ai_settings/ai_model_picker.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace QSAgents {
class SecretStore;
}

namespace Quillstar {

class AISettings;
class AISettingsForm;
class AIUsageStore;
class FormRow;
class FormSection;
class SettingsWindowExpansion;
class TextLabel;
class ToggleSwitch;
class UserDefaults;

// The AI tab of the settings window: the research connection, its cost
// estimate, the separate planning connection, the connection test and the
// Save bar. A thin view over AISettingsForm, which holds every value and rule.
class AISettingsView : public QWidget {
    Q_OBJECT

public:
    AISettingsView(AISettings& settings, AIUsageStore& usage, QWidget* parent = nullptr);

    AISettingsForm* form() const { return m_form; }

    // Where an import of the companion's AI settings writes: the standard
    // user defaults and the keyring unless told otherwise.
    void setImportTargets(UserDefaults& defaults, std::shared_ptr<QSAgents::SecretStore> secrets);

    // The import behind the "Import" button: reads the other application's
    // AI settings and returns its sheet, unshown, which copies what the user
    // chooses into `defaults` and `secrets`, tells the form and closes
    // itself; or tells the form why nothing could be read and returns null.
    // The companion supplies it; until then the button does nothing.
    using ImportSheet = std::function<QDialog*(AISettingsForm& form, UserDefaults& defaults,
                                               std::shared_ptr<QSAgents::SecretStore> secrets, QWidget* parent)>;
    void setImportSheet(ImportSheet importSheet) { m_importSheetFactory = std::move(importSheet); }

    // The controls, as a user reaches them (for tests).
    QComboBox* connectionChooser() const { return m_connection; }
    QLineEdit* apiKeyField() const { return m_apiKey; }
    QComboBox* fallbackChooser() const { return m_fallback; }
    QLineEdit* inputPriceField() const { return m_inputPrice; }
    QLineEdit* outputPriceField() const { return m_outputPrice; }
    QLineEdit* budgetField() const { return m_budget; }
    TextLabel* usageLabel() const { return m_usage; }
    QAbstractButton* planningSwitch() const;
    QComboBox* planningChooser() const { return m_planningConnection; }
    QLineEdit* planningKeyField() const { return m_planningKey; }
    QLineEdit* planningInputField() const { return m_planningInput; }
    QLineEdit* planningOutputField() const { return m_planningOutput; }
    QLineEdit* planningBudgetField() const { return m_planningBudget; }
    AIModelPicker* researchPicker() const { return m_researchPicker; }
    AIModelPicker* planningPicker() const { return m_planningPicker; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* planningTestButton() const { return m_planningTest; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* importButton() const { return m_import; }
    QLabel* importStatusLabel() const { return m_importStatus; }
    // The import sheet while it is open.
    QDialog* importSheet() const { return m_importSheet; }
    QPushButton* researchToolClearButton() const { return m_researchToolClear; }
    QPushButton* planningToolClearButton() const { return m_planningToolClear; }
    FormSection* costSection() const { return m_costSection; }
    QWidget* groupedForm() const { return m_grouped; }
    SettingsWindowExpansion* expansion() const { return m_expansion; }
    // The status line's text: the error, "Saved", or empty.
    QString statusText() const;
    // The test area's lines, top to bottom, as shown.
    QStringList testAreaTexts() const;

    // Shows the form's state.
    void refresh();

private:
    QWidget* buildImportSection();
    QWidget* buildConnectionSection();
    // Reads the companion's connections and opens the import sheet with them.
    void startImport();
    QWidget* buildCostSection();
    QWidget* buildPlanningSection();
    QWidget* buildTestArea();
    QWidget* buildStatusBar();
    void replaceResearchPicker();
    void replacePlanningPicker();
    void refreshCheckRows();

    AISettingsForm* m_form;
    UserDefaults* m_importDefaults;
    std::shared_ptr<QSAgents::SecretStore> m_importSecrets;
    ImportSheet m_importSheetFactory;
    QPushButton* m_import = nullptr;
    QLabel* m_importStatus = nullptr;
    QPointer<QDialog> m_importSheet;
    QWidget* m_grouped = nullptr;

    QComboBox* m_connection = nullptr;
    FormRow* m_apiKeyRow = nullptr;
    QLineEdit* m_apiKey = nullptr;
    QVBoxLayout* m_researchPickerSlot = nullptr;
    QPointer<AIModelPicker> m_researchPicker;
    FormRow* m_researchToolRow = nullptr;
    QLabel* m_researchToolPath = nullptr;
    QPushButton* m_researchToolClear = nullptr;
    QComboBox* m_fallback = nullptr;
    TextLabel* m_roleFooter = nullptr;
    TextLabel* m_keyFooter = nullptr;

    FormSection* m_costSection = nullptr;
    QLineEdit* m_inputPrice = nullptr;
    QLineEdit* m_outputPrice = nullptr;
    QLineEdit* m_budget = nullptr;
    TextLabel* m_usage = nullptr;

    ToggleSwitch* m_separatePlanning = nullptr;
    FormRow* m_planningConnectionRow = nullptr;
    QComboBox* m_planningConnection = nullptr;
    QVBoxLayout* m_planningPickerSlot = nullptr;
    QPointer<AIModelPicker> m_planningPicker;
    FormRow* m_planningToolRow = nullptr;
    QLabel* m_planningToolPath = nullptr;
    QPushButton* m_planningToolClear = nullptr;
    QList<FormRow*> m_planningKeyRows;
    QLineEdit* m_planningKey = nullptr;
    QLineEdit* m_planningInput = nullptr;
    QLineEdit* m_planningOutput = nullptr;
    QLineEdit* m_planningBudget = nullptr;
    FormRow* m_planningTestRow = nullptr;
    QPushButton* m_planningTest = nullptr;

    QPushButton* m_test = nullptr;
    TextLabel* m_checkedConnection = nullptr;
    QWidget* m_progressRow = nullptr;
    TextLabel* m_currentCheck = nullptr;
    QVBoxLayout* m_checkRows = nullptr;
    QList<QSAgents::ConnectionCheck> m_shownChecks;
    TextLabel* m_testNote = nullptr;

    QLabel* m_error = nullptr;
    QWidget* m_savedMark = nullptr;
    QPushButton* m_save = nullptr;
    SettingsWindowExpansion* m_expansion = nullptr;
};

} // namespace Quillstar
