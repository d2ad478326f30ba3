#pragma once

#include "research/research_finding.h"
#include "kit/sheet_scaffold.h"

#include <functional>

class QLineEdit;

namespace Quillstar {

class GrowingTextEdit;

// The sheet that adds a channel by hand or corrects a researched one. It
// edits a copy; the presenter stores it (or deletes it) and closes the sheet.
class FindingEditor : public SheetScaffold {
    Q_OBJECT

public:
    using Save = std::function<void(const ResearchFinding&)>;
    using Delete = std::function<void()>;

    // `remove` is not offered for a new finding.
    FindingEditor(const ResearchFinding& finding, bool isNew, Delete remove, Save save, QWidget* parent = nullptr);

    const ResearchFinding& finding() const { return m_finding; }
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* kindField() const { return m_kind; }
    QLineEdit* sourceField() const { return m_source; }
    GrowingTextEdit* audienceField() const { return m_audience; }
    GrowingTextEdit* reasonField() const { return m_reason; }
    GrowingTextEdit* approachField() const { return m_approach; }
    GrowingTextEdit* rulesField() const { return m_rules; }

private:
    void refresh();

    ResearchFinding m_finding;
    bool m_isNew;
    Delete m_delete;
    Save m_save;
    QLineEdit* m_name;
    QLineEdit* m_kind;
    QLineEdit* m_source;
    GrowingTextEdit* m_audience;
    GrowingTextEdit* m_reason;
    GrowingTextEdit* m_approach;
    GrowingTextEdit* m_rules;
};

} // namespace Quillstar
