#pragma once

#include "companion/import_sheet_model.h"

#include "kit/sheet_scaffold.h"

#include <functional>

class QCheckBox;
class QPushButton;

namespace Quillstar {

class TextLabel;

// The choice of the companion's products to add. Products already added are
// shown but cannot be ticked; the chosen ones go to `importSelected`, in the
// order they were read, and the presenter closes the sheet.
class ImportSheet : public SheetScaffold {
    Q_OBJECT

public:
    static constexpr int width = 500;
    static constexpr int height = 440;

    ImportSheet(QList<Product> candidates, QSet<QUuid> existingIDs,
                std::function<void(const QList<Product>&)> importSelected, QWidget* parent = nullptr);

    const ImportSheetModel& model() const { return m_model; }

private:
    void refreshControls();

    ImportSheetModel m_model;
    std::function<void(const QList<Product>&)> m_importSelected;
    QList<QPair<QUuid, QCheckBox*>> m_boxes;
    QPushButton* m_selectAll = nullptr;
    QPushButton* m_deselectAll = nullptr;
    TextLabel* m_count = nullptr;
};

} // namespace Quillstar
