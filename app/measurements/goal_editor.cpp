/*
 * Runs the New Goal sheet over a GoalEditorForm. Each field writes its text or picked day into
 * m_form and then calls refresh. refresh shows the target hint and enables confirming from the
 * form's own checks. Confirming asks the form for a goal and closes the sheet only when the save
 * callback accepts it.
 */
#include "goal_editor.h"

#include "kit/form_row.h"
#include "kit/form_section.h"
#include "measurements/editor_fields.h"
#include "measurements/measurement_input.h"

#include <QLineEdit>
#include <QPushButton>

namespace Quillstar {

namespace {

constexpr int sheetWidth = 480;
constexpr int sheetHeight = 330;
const QString targetLabel = QStringLiteral("Target");
const QString targetPrompt = QStringLiteral("100");
const QString metricLabel = QStringLiteral("Metric");
const QString metricPrompt = QStringLiteral("Signups");
const QString startLabel = QStringLiteral("Start");
const QString endLabel = QStringLiteral("End");

} // namespace

GoalEditor::GoalEditor(const QUuid& productID, Save save, QWidget* parent, QSCore::Date now, const QTimeZone& zone)
    : SheetScaffold(QString::fromLatin1(GoalEditorForm::title), sheetWidth, sheetHeight,
                    QString::fromLatin1(GoalEditorForm::confirmTitle), parent),
      m_form(GoalEditorForm::make(productID, now, zone)), m_zone(zone), m_save(std::move(save))
{
    // The form sits in a column with a stretch below it, so its rows stay at the top of the sheet.
    FormSection* form = EditorFields::formIn(*this);
    m_target = new QLineEdit;
    m_target->setPlaceholderText(targetPrompt);
    form->addRow(targetLabel, m_target);
    // The hint row is kept so refresh can show or hide it; its text never changes.
    m_hint = form->addRow(new EditorFields::RedText(QString::fromLatin1(MeasurementInput::targetHint)));
    m_metric = new QLineEdit;
    m_metric->setPlaceholderText(metricPrompt);
    form->addRow(metricLabel, m_metric);
    // The pickers start from the form's days, shown in the same zone the form uses.
    m_start = new EditorFields::DayPicker(m_form.start, zone);
    form->addRow(startLabel, m_start);
    m_end = new EditorFields::DayPicker(m_form.end, zone);
    form->addRow(endLabel, m_end);

    connect(m_target, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.target = text;
        refresh();
    });
    connect(m_metric, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_form.metric = text;
        refresh();
    });
    connect(m_start, &QDateEdit::dateChanged, this, [this](QDate day) {
        // onDay keeps the old time of day and replaces only the day. Because make sets start to
        // midnight, picking another day gives midnight of that day.
        m_form.start = MeasurementInput::onDay(m_form.start, day, m_zone);
        refresh();
    });
    connect(m_end, &QDateEdit::dateChanged, this, [this](QDate day) {
        m_form.end = MeasurementInput::onDay(m_form.end, day, m_zone);
        refresh();
    });
    setOnConfirm([this] { confirm(); });
    // Runs once before any edit, so confirming starts disabled while the metric and target are
    // empty.
    refresh();
}

bool GoalEditor::showsHint() const
{
    // isVisibleTo rather than isVisible, so the answer holds before the sheet itself is shown.
    return m_hint->isVisibleTo(this);
}

void GoalEditor::refresh()
{
    m_hint->setVisible(m_form.showsTargetHint());
    setConfirmDisabled(!m_form.canConfirm());
}

void GoalEditor::confirm()
{
    const auto goal = m_form.goal();
    // When save returns false the sheet stays open with every field as typed.
    if (goal && m_save(*goal))
        accept();
}

} // namespace Quillstar
