/*
 * Builds the sheet that edits one growth action. Each field writes into the working copy
 * `m_working` as the user edits it, and only confirming passes that copy, through
 * ActionEditorRules::confirmed, to the save callback. The confirm button is disabled whenever
 * ActionEditorRules::canConfirm rejects the copy. The Create button appears only when a
 * campaign-link opener is supplied, and its answer fills both the copy and its field. Delete is
 * offered only for an existing action that has a delete callback.
 */
#include "action_editor.h"

#include "action_editor_rules.h"
#include "kit/form_row.h"
#include "kit/form_section.h"
#include "sheet_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

const QString actionLabel = QStringLiteral("Action");
const QString actionPlaceholder = QStringLiteral("What needs to be done");
const QString channelLabel = QStringLiteral("Channel");
const QString weekLabel = QStringLiteral("Week");
const QString priorityLabel = QStringLiteral("Priority");
const QString notesLabel = QStringLiteral("Notes");
const QString draftLabel = QStringLiteral("Draft");
const QString linksHeader = QStringLiteral("Links");
const QString campaignLabel = QStringLiteral("Campaign link");
const QString createText = QStringLiteral("Create\u2026");
const QString publishedLabel = QStringLiteral("Published link");

// A plain-text field that grows with its text between two line counts.
GrowingTextEdit* growingField(const QString& text, int minimumLines, int maximumLines, QWidget* parent)
{
    auto* field = new GrowingTextEdit(minimumLines, maximumLines, parent);
    field->setPlainText(text);
    field->setMinimumWidth(FormRow::controlWidth);
    return field;
}

// Adds the choices' texts in order, so a row index is also an index into `choices`; the week and
// priority handlers rely on this to map a picked row back to its value.
QComboBox* picker(const QList<ActionEditorRules::Choice>& choices, const std::optional<qint64>& value, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const ActionEditorRules::Choice& choice : choices)
        box->addItem(choice.text);
    // A value no choice stands for shows no choice until the user picks one.
    box->setCurrentIndex(ActionEditorRules::choiceIndex(choices, value).value_or(-1));
    return box;
}

} // namespace

ActionEditor::ActionEditor(Arguments arguments, QWidget* parent)
    : SheetScaffold(ActionEditorRules::title(arguments.isNew), ActionEditorRules::width, ActionEditorRules::height,
                    ActionEditorRules::confirmText(arguments.isNew), parent),
      m_arguments(std::move(arguments)), m_working(m_arguments.action)
{
    setObjectName(QStringLiteral("actionEditor"));
    // The workspace's sheet form: every field starts at the same edge.
    QVBoxLayout* column = SheetForm::scrollingColumn(content());

    auto* first = new FormSection;
    m_title = growingField(m_working.title, 1, 3, first);
    m_title->setPlaceholderText(actionPlaceholder);
    m_title->setAccessibleName(actionLabel);
    // Only title changes recheck whether confirm is allowed; the other fields change the copy
    // without touching the button.
    connect(m_title, &QPlainTextEdit::textChanged, this, [this] {
        m_working.title = m_title->toPlainText();
        updateConfirm();
    });
    first->addRow(SheetForm::labelledField(actionLabel, m_title));
    m_channel = new QLineEdit(m_working.channel, first);
    // textEdited fires only for the user's typing, not for setText, so filling a field from code
    // leaves the copy unchanged.
    connect(m_channel, &QLineEdit::textEdited, this, [this](const QString& text) { m_working.channel = text; });
    first->addRow(SheetForm::labelledField(channelLabel, m_channel));
    m_week = picker(ActionEditorRules::weekChoices(), m_working.week, first);
    // activated fires only when the user picks a row; value(index) returns a default-constructed
    // Choice for an index out of range, so the week then takes that default's value.
    connect(m_week, &QComboBox::activated, this,
            [this](int index) { m_working.week = ActionEditorRules::weekChoices().value(index).value; });
    first->addRow(SheetForm::labelledChoice(weekLabel, m_week));
    m_priority = picker(ActionEditorRules::priorityChoices(), m_working.priority, first);
    connect(m_priority, &QComboBox::activated, this,
            [this](int index) { m_working.priority = ActionEditorRules::priorityChoices().value(index).value; });
    first->addRow(SheetForm::labelledChoice(priorityLabel, m_priority));
    column->addWidget(first);

    auto* second = new FormSection;
    m_notes = growingField(m_working.notes, 2, 6, second);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_working.notes = m_notes->toPlainText(); });
    second->addRow(SheetForm::labelledField(notesLabel, m_notes));
    // The field shows an absent draft as empty text.
    m_draft = growingField(m_working.draft.value_or(QString()), 3, 8, second);
    // An optional text stays absent until its field is edited; emptied, it is an empty text.
    connect(m_draft, &QPlainTextEdit::textChanged, this, [this] { m_working.draft = m_draft->toPlainText(); });
    second->addRow(SheetForm::labelledField(draftLabel, m_draft));
    column->addWidget(second);

    auto* links = new FormSection(linksHeader);
    auto* campaignRow = new QWidget(links);
    auto* campaignLayout = new QHBoxLayout(campaignRow);
    campaignLayout->setContentsMargins(0, 0, 0, 0);
    m_campaign = new QLineEdit(m_working.campaignURL.value_or(QString()), campaignRow);
    m_campaign->setMinimumWidth(FormRow::controlWidth);
    connect(m_campaign, &QLineEdit::textEdited, this, [this](const QString& text) { m_working.campaignURL = text; });
    campaignLayout->addWidget(m_campaign, 1);
    // Without an opener there is no Create button, and the link field fills the whole row.
    if (m_arguments.openCampaignLink) {
        m_createLink = new QPushButton(createText, campaignRow);
        m_createLink->setObjectName(QStringLiteral("createCampaignLink"));
        connect(m_createLink, &QPushButton::clicked, this, [this] {
            // The opener may answer after the sheet is gone; the QPointer turns to null then, and
            // the link is dropped.
            QPointer<ActionEditor> self(this);
            m_arguments.openCampaignLink(this, m_arguments.destination, m_working.channel, [self](QString link) {
                if (!self)
                    return;
                // The copy is set here because setText below does not emit textEdited.
                self->m_working.campaignURL = link;
                self->m_campaign->setText(link);
            });
        });
        campaignLayout->addWidget(m_createLink);
    }
    links->addRow(SheetForm::labelledField(campaignLabel, campaignRow));
    // The accessible name goes on the line edit, not on the row that holds it and the button.
    campaignRow->setAccessibleName({});
    m_campaign->setAccessibleName(campaignLabel);
    m_published = new QLineEdit(m_working.publishedURL.value_or(QString()), links);
    connect(m_published, &QLineEdit::textEdited, this, [this](const QString& text) { m_working.publishedURL = text; });
    links->addRow(SheetForm::labelledField(publishedLabel, m_published));
    column->addWidget(links);
    column->addStretch(1);

    if (!m_arguments.isNew && m_arguments.deleteAction)
        setOnDelete(m_arguments.deleteAction, ActionEditorRules::deleteQuestion());
    // The save callback receives the rules' confirmed form of the copy, not the copy itself.
    setOnConfirm([this] { m_arguments.save(ActionEditorRules::confirmed(m_working)); });
    // Runs once here so the button already matches the starting copy before any edit.
    updateConfirm();
}

void ActionEditor::updateConfirm() { setConfirmDisabled(!ActionEditorRules::canConfirm(m_working)); }

} // namespace Quillstar
