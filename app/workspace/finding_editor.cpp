/*
 * Builds the channel editor sheet over a copy of the finding: two form sections of line fields and
 * growing text areas, each wired so every keystroke writes into the copy. Only name and source
 * edits call refresh, since those two fields alone decide validity and the delete question.
 * Confirm hands the copy to the save callback when it passes the rule and the callback is set.
 * Deleting is offered only for an existing finding, with a question that follows the name as
 * typed.
 */
#include "finding_editor.h"

#include "kit/form_section.h"
#include "finding_editor_state.h"
#include "sheet_form.h"
#include "kit/growing_text_edit.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

QString text(const char* value)
{
    return QString::fromUtf8(value);
}

// The text is set here, before the constructor connects the field's signal, so the initial fill
// does not write back into the copy.
GrowingTextEdit* growing(int minimumLines, int maximumLines, const QString& value)
{
    auto* field = new GrowingTextEdit(minimumLines, maximumLines);
    field->setPlainText(value);
    return field;
}

} // namespace

FindingEditor::FindingEditor(const ResearchFinding& finding, bool isNew, Delete remove, Save save, QWidget* parent)
    : SheetScaffold(FindingEditorState::title(isNew), FindingEditorState::width, FindingEditorState::height,
                    FindingEditorState::confirmTitle(isNew), parent),
      m_finding(finding), m_isNew(isNew), m_delete(std::move(remove)), m_save(std::move(save))
{
    QVBoxLayout* column = SheetForm::scrollingColumn(content());

    m_name = new QLineEdit(finding.name);
    m_kind = new QLineEdit(finding.kind);
    m_kind->setPlaceholderText(text(FindingEditorState::kindPlaceholder));
    m_source = new QLineEdit(finding.sourceURL);
    m_source->setPlaceholderText(text(FindingEditorState::sourcePlaceholder));
    m_audience = growing(1, 3, finding.audience);
    auto* first = new FormSection;
    first->addRow(SheetForm::labelledField(text(FindingEditorState::nameLabel), m_name));
    first->addRow(SheetForm::labelledField(text(FindingEditorState::kindLabel), m_kind));
    first->addRow(SheetForm::labelledField(text(FindingEditorState::sourceLabel), m_source));
    first->addRow(SheetForm::labelledField(text(FindingEditorState::audienceLabel), m_audience));
    column->addWidget(first);

    m_reason = growing(2, 5, finding.reason);
    m_approach = growing(2, 5, finding.approach);
    m_rules = growing(1, 4, finding.rules);
    auto* second = new FormSection;
    second->addRow(SheetForm::labelledField(text(FindingEditorState::reasonLabel), m_reason));
    second->addRow(SheetForm::labelledField(text(FindingEditorState::approachLabel), m_approach));
    second->addRow(SheetForm::labelledField(text(FindingEditorState::rulesLabel), m_rules));
    column->addWidget(second);
    column->addStretch(1);

    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& value) {
        m_finding.name = value;
        refresh();
    });
    // Kind plays no part in validity or in the delete question, so this edit skips refresh.
    connect(m_kind, &QLineEdit::textChanged, this, [this](const QString& value) { m_finding.kind = value; });
    connect(m_source, &QLineEdit::textChanged, this, [this](const QString& value) {
        m_finding.sourceURL = value;
        refresh();
    });
    // One lambda serves all four text areas: it writes the area's whole text through a pointer to
    // the matching string member. None of these fields affects validity, so none of them
    // refreshes.
    const auto bind = [this](GrowingTextEdit* field, QString ResearchFinding::*member) {
        connect(field, &QPlainTextEdit::textChanged, this, [this, field, member] { m_finding.*member = field->toPlainText(); });
    };
    bind(m_audience, &ResearchFinding::audience);
    bind(m_reason, &ResearchFinding::reason);
    bind(m_approach, &ResearchFinding::approach);
    bind(m_rules, &ResearchFinding::rules);
    // Validity is checked again at confirm time, so save never receives a finding that fails the
    // rule.
    setOnConfirm([this] {
        if (!FindingEditorState::invalid(m_finding) && m_save)
            m_save(m_finding);
    });
    // Sets the confirm state and the delete question for the finding as passed in, before any
    // edit.
    refresh();
}

void FindingEditor::refresh()
{
    // The delete handler is registered again on each refresh so its question follows the current
    // name: renaming the channel to Discord makes it ask "Delete Discord?".
    setConfirmDisabled(FindingEditorState::invalid(m_finding));
    // The question names the finding as it now stands in the form.
    if (!m_isNew && m_delete)
        setOnDelete(m_delete, FindingEditorState::deleteMessage(m_finding.name));
}

} // namespace Quillstar
