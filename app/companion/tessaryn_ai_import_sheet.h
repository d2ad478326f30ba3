#pragma once

#include "companion/tessaryn_ai_import_model.h"

#include "kit/sheet_scaffold.h"

#include <functional>
#include <memory>

namespace QSAgents {
class SecretStore;
}

namespace Quillstar {

class AISettingsForm;
class TextLabel;
class UserDefaults;

// The choice of the companion's AI connections to copy, and whether to copy
// their saved keys. `confirm` receives the chosen connections and that
// choice; the presenter closes the sheet.
class TessarynAIImportSheet : public SheetScaffold {
    Q_OBJECT

public:
    static constexpr int width = 600;
    static constexpr int height = 520;

    TessarynAIImportSheet(QList<ImportedAIConnection> items,
                          std::function<void(const QList<ImportedAIConnection>&, bool copyKeys)> confirm,
                          QWidget* parent = nullptr);

    const TessarynAIImportModel& model() const { return m_model; }

    // The AI settings tab's import: reads the companion's connections and
    // returns the sheet, unshown, that copies the chosen ones into
    // `defaults` and `secrets`, reports to the form and closes itself; or
    // reports why they could not be read and returns null.
    static QDialog* start(AISettingsForm& form, UserDefaults& defaults, std::shared_ptr<QSAgents::SecretStore> secrets,
                          QWidget* parent);

private:
    TessarynAIImportModel m_model;
    std::function<void(const QList<ImportedAIConnection>&, bool)> m_confirm;
    TextLabel* m_keyringPrompt = nullptr;
};

} // namespace Quillstar
