/*
 * Builds the Record Progress sheet for one goal. Every edit is written into a ReadingEditorForm,
 * and refresh then updates the value hint and the Save button. The date picker is limited to the
 * goal's days, and each pick goes back through the form, which keeps it inside the goal's period.
 * Confirm builds a GoalReading, and the sheet closes only when the save callback accepts it.
 */
#include "reading_editor.h"

#include "kit/form_row.h"
#include "kit/form_section.h"
#include "measurements/editor_fields.h"
#include "measurements/measurement_input.h"
#include "core/locale_text.h"
#include "kit/text_label.h"

#include <QLineEdit>

namespace Quillstar {

namespace {

constexpr int sheetWidth = 480;
constexpr int sheetHeight = 370;
const QString throughLabel = QStringLiteral("Through");
const QString sourceLabel = QStringLiteral("Source");
const QString sourcePrompt = QStringLiteral("Where the number comes from");
const QString noteLabel = QStringLiteral("Note");

} // namespace

ReadingEditor::ReadingEditor(const MeasuredGoal& goal, Save save, QWidget* parent, QSCore::Date now,
                             const QTimeZone& zone, const QLocale& locale)
    : SheetScaffold(QString::fromLatin1(ReadingEditorForm::title), sheetWidth, sheetHeight,
                    QString::fromLatin1(ReadingEditorForm::confirmTitle), parent),
      m_form(ReadingEditorForm::make(goal, now, zone)), m_zone(zone), m_save(std::move(save))
{
    FormSection* form = EditorFields::formIn(*this);
    m_value = new QLineEdit;
    // The row label is the form's value label; for a goal whose metric is Signups it reads "Total
    // Signups".
    m_valueRow = form->addRow(m_form.valueLabel(), m_value);
    m_hint = form->addRow(new EditorFields::RedText(QString::fromLatin1(MeasurementInput::valueHint)));
    m_date = new EditorFields::DayPicker(m_form.date, zone);
    if (const auto days = m_form.days(zone))
        m_date->setDateRange(days->first, days->last);
    else
        m_date->setReadOnly(true); // a period that ends before it starts offers no day
    form->addRow(throughLabel, m_date);
    m_source = new QLineEdit;
    m_source->setPlaceholderText(sourcePrompt);
    form->addRow(sourceLabel, m_source);
    m_note = new EditorFields::NoteField;
    form->addRow(noteLabel, m_note);
    // The footer names the goal's start date in the given locale and asks for the running total
    // since then.
    m_footer = form->addFooter(QString::fromLatin1(ReadingEditorForm::footerLead)
                               + QSCore::LocaleText::date(goal.start, locale, zone)
                               + QString::fromLatin1(ReadingEditorForm::footerTail));

    connect(m_value, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.value = text;
        refresh();
    });
    connect(m_date, &QDateEdit::dateChanged, this, [this](QDate day) {
        m_form.pickDay(day, m_zone);
        // The form may have clamped the pick or kept its time of day, so the picker is handed the
        // form's date and shows what will be saved.
        m_date->showDay(m_form.date);
        refresh();
    });
    connect(m_source, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.source = text;
        refresh();
    });
    // The note affects neither the hint nor Save, so its changes skip refresh.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { m_form.note = m_note->toPlainText(); });
    setOnConfirm([this] { confirm(); });
    refresh();
}

QString ReadingEditor::footer() const
{
    return m_footer->text();
}

bool ReadingEditor::showsHint() const
{
    return m_hint->isVisibleTo(this);
}

void ReadingEditor::refresh()
{
    m_hint->setVisible(m_form.showsValueHint());
    setConfirmDisabled(!m_form.canConfirm());
}

void ReadingEditor::confirm()
{
    // The record time is read at confirm; a failed save keeps the sheet and its input.
    const auto reading = m_form.reading(QSCore::Date::now());
    if (reading && m_save(*reading))
        accept();
}

} // namespace Quillstar
