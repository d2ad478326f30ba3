/*
 * Declares the Record Progress sheet for one goal. It owns a ReadingEditorForm and the widgets
 * that edit it, and it keeps the zone so later day picks are read in the same zone as the picker's
 * range. Save gets the finished GoalReading and returns whether it was stored. The accessors
 * expose the form, the fields, the value row and the footer text.
 */
#pragma once

#include "measurements/reading_editor_form.h"
#include "kit/sheet_scaffold.h"

#include <QLocale>
#include <functional>

class QLineEdit;

namespace Quillstar {

class FormRow;
class TextLabel;

namespace EditorFields {
class DayPicker;
class NoteField;
}

// The "Record Progress" sheet of one goal: a running total, the day it
// counts through (within the goal's period), its source and a note.
class ReadingEditor : public SheetScaffold {
    Q_OBJECT

public:
    using Save = std::function<bool(const GoalReading&)>;

    // now picks the initial day; the locale only formats the start date in the footer.
    ReadingEditor(const MeasuredGoal& goal, Save save, QWidget* parent = nullptr, QSCore::Date now = QSCore::Date::now(),
                  const QTimeZone& zone = QTimeZone::systemTimeZone(), const QLocale& locale = QLocale());

    const ReadingEditorForm& form() const { return m_form; }
    QLineEdit* valueField() const { return m_value; }
    EditorFields::DayPicker* datePicker() const { return m_date; }
    QLineEdit* sourceField() const { return m_source; }
    EditorFields::NoteField* noteField() const { return m_note; }
    FormRow* valueRow() const { return m_valueRow; }
    QString footer() const;
    bool showsHint() const;

private:
    void refresh();
    void confirm();

    ReadingEditorForm m_form;
    QTimeZone m_zone;
    Save m_save;
    FormRow* m_valueRow;
    QLineEdit* m_value;
    FormRow* m_hint;
    EditorFields::DayPicker* m_date;
    QLineEdit* m_source;
    EditorFields::NoteField* m_note;
    TextLabel* m_footer;
};

} // namespace Quillstar
