#pragma once

#include "measurements/goal_editor_form.h"
#include "kit/sheet_scaffold.h"

#include <functional>

class QLineEdit;

namespace Quillstar {

class FormRow;

namespace EditorFields {
class DayPicker;
}

// The "New Goal" sheet. Confirming hands the goal to `save`; the sheet
// closes only when that returns true, and otherwise keeps what was typed.
class GoalEditor : public SheetScaffold {
    Q_OBJECT

public:
    using Save = std::function<bool(const MeasuredGoal&)>;

    GoalEditor(const QUuid& productID, Save save, QWidget* parent = nullptr, QSCore::Date now = QSCore::Date::now(),
               const QTimeZone& zone = QTimeZone::systemTimeZone());

    const GoalEditorForm& form() const { return m_form; }
    QLineEdit* targetField() const { return m_target; }
    QLineEdit* metricField() const { return m_metric; }
    EditorFields::DayPicker* startPicker() const { return m_start; }
    EditorFields::DayPicker* endPicker() const { return m_end; }
    bool showsHint() const;

private:
    void refresh();
    void confirm();

    GoalEditorForm m_form;
    QTimeZone m_zone;
    Save m_save;
    QLineEdit* m_target;
    FormRow* m_hint;
    QLineEdit* m_metric;
    EditorFields::DayPicker* m_start;
    EditorFields::DayPicker* m_end;
};

} // namespace Quillstar
