#pragma once

#include "companion/tessaryn_ai_import_model.h"

#include "kit/sheet_scaffold.h"

#include <functional>

namespace Quillstar {

class TextLabel;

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

private:
    TessarynAIImportModel m_model;
    std::function<void(const QList<ImportedAIConnection>&, bool)> m_confirm;
    TextLabel* m_keyringPrompt = nullptr;
};

} // namespace Quillstar
