/*
 * Builds the Record Result sheet. Each field writes straight into an OutcomeEditorForm as the user
 * types, and refresh then asks that form whether to show the value hint and whether Save may be
 * enabled. Confirm turns the form into a ManualOutcome and hands it to the save callback; the
 * sheet closes only when that callback returns true.
 */
#include "outcome_editor.h"

#include "kit/form_row.h"
#include "kit/form_section.h"
#include "measurements/editor_fields.h"
#include "measurements/measurement_input.h"

#include <QLineEdit>

namespace Quillstar {

namespace {

constexpr int sheetWidth = 480;
constexpr int sheetHeight = 440;
const QString valueLabel = QStringLiteral("Value");
const QString metricLabel = QStringLiteral("Metric");
const QString metricPrompt = QStringLiteral("Landing page visits");
const QString channelLabel = QStringLiteral("Channel");
const QString sourceLabel = QStringLiteral("Source");
const QString sourcePrompt = QStringLiteral("Where the number comes from");
const QString fromLabel = QStringLiteral("From");
const QString throughLabel = QStringLiteral("Through");
const QString noteLabel = QStringLiteral("Note");

} // namespace

OutcomeEditor::OutcomeEditor(const QUuid& productID, Save save, QWidget* parent, QSCore::Date now, const QTimeZone& zone)
    : SheetScaffold(QString::fromLatin1(OutcomeEditorForm::title), sheetWidth, sheetHeight,
                    QString::fromLatin1(OutcomeEditorForm::confirmTitle), parent),
      m_form(OutcomeEditorForm::make(productID, now, zone)), m_zone(zone), m_save(std::move(save))
{
    FormSection* form = EditorFields::formIn(*this);
    // One helper serves every text field: the pointer to member names the form field that the edit
    // feeds, so all line edits share the same wiring.
    const auto textField = [&](const QString& label, const QString& prompt, QString OutcomeEditorForm::*field) {
        auto* edit = new QLineEdit;
        edit->setPlaceholderText(prompt);
        form->addRow(label, edit);
        // Every keystroke updates the form before refresh runs, so the hint and the Save state
        // always match the current text.
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            m_form.*field = text;
            refresh();
        });
        return edit;
    };
    m_value = textField(valueLabel, {}, &OutcomeEditorForm::value);
    m_hint = form->addRow(new EditorFields::RedText(QString::fromLatin1(MeasurementInput::valueHint)));
    m_metric = textField(metricLabel, metricPrompt, &OutcomeEditorForm::metric);
    m_channel = textField(channelLabel, {}, &OutcomeEditorForm::channel);
    m_source = textField(sourceLabel, sourcePrompt, &OutcomeEditorForm::source);
    const auto dayPicker = [&](const QString& label, QSCore::Date OutcomeEditorForm::*field) {
        auto* picker = new EditorFields::DayPicker(m_form.*field, m_zone);
        form->addRow(label, picker);
        connect(picker, &QDateEdit::dateChanged, this, [this, field](QDate day) {
            // The picked day is merged with the stored date through MeasurementInput::onDay in the
            // sheet's zone, and refresh then rechecks that start is not after end.
            m_form.*field = MeasurementInput::onDay(m_form.*field, day, m_zone);
            refresh();
        });
        return picker;
    };
    m_start = dayPicker(fromLabel, &OutcomeEditorForm::start);
    m_end = dayPicker(throughLabel, &OutcomeEditorForm::end);
    m_note = new EditorFields::NoteField;
    form->addRow(noteLabel, m_note);
    // The note affects neither the hint nor whether Save is allowed, so its changes skip refresh.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { m_form.note = m_note->toPlainText(); });
    setOnConfirm([this] { confirm(); });
    // Sets the hint and the Save state for the untouched form before any typing happens.
    refresh();
}

bool OutcomeEditor::showsHint() const
{
    return m_hint->isVisibleTo(this);
}

void OutcomeEditor::refresh()
{
    m_hint->setVisible(m_form.showsValueHint());
    setConfirmDisabled(!m_form.canConfirm());
}

void OutcomeEditor::confirm()
{
    // The record time is taken at confirm, not at construction. A rejected save leaves the sheet
    // open with its input intact.
    const auto outcome = m_form.outcome(QSCore::Date::now());
    if (outcome && m_save(*outcome))
        accept();
}

} // namespace Quillstar
