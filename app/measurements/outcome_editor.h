/*
 * Declares the Record Result sheet, which owns an OutcomeEditorForm and the widgets that edit it.
 * The constructor's now and zone set both dates to the start of that day. Save receives the
 * finished ManualOutcome and returns whether it was stored. The accessors expose the form and each
 * field.
 */
#pragma once

#include "measurements/outcome_editor_form.h"
#include "kit/sheet_scaffold.h"

#include <functional>

class QLineEdit;

namespace Quillstar {

class FormRow;

namespace EditorFields {
class DayPicker;
class NoteField;
}

// The "Record Result" sheet: a number measured by hand over a period, with
// its metric, channel, source and a note.
class OutcomeEditor : public SheetScaffold {
    Q_OBJECT

public:
    using Save = std::function<bool(const ManualOutcome&)>;

    // now and zone default to the current moment and the system zone; the zone is kept for later
    // day picks.
    OutcomeEditor(const QUuid& productID, Save save, QWidget* parent = nullptr, QSCore::Date now = QSCore::Date::now(),
                  const QTimeZone& zone = QTimeZone::systemTimeZone());

    const OutcomeEditorForm& form() const { return m_form; }
    QLineEdit* valueField() const { return m_value; }
    QLineEdit* metricField() const { return m_metric; }
    QLineEdit* channelField() const { return m_channel; }
    QLineEdit* sourceField() const { return m_source; }
    EditorFields::DayPicker* startPicker() const { return m_start; }
    EditorFields::DayPicker* endPicker() const { return m_end; }
    EditorFields::NoteField* noteField() const { return m_note; }
    // True when the hint row would be visible once the sheet itself is shown.
    bool showsHint() const;

private:
    void refresh();
    void confirm();

    OutcomeEditorForm m_form;
    QTimeZone m_zone;
    Save m_save;
    QLineEdit* m_value;
    FormRow* m_hint;
    QLineEdit* m_metric;
    QLineEdit* m_channel;
    QLineEdit* m_source;
    EditorFields::DayPicker* m_start;
    EditorFields::DayPicker* m_end;
    EditorFields::NoteField* m_note;
};

} // namespace Quillstar
