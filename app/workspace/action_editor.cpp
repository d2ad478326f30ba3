#include "action_editor.h"

#include "action_editor_rules.h"
#include "kit/form_row.h"
#include "kit/form_section.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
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
QPlainTextEdit* growingField(const QString& text, int minimumLines, int maximumLines, QWidget* parent)
{
    auto* field = new QPlainTextEdit(text, parent);
    field->setTabChangesFocus(true);
    field->setMinimumWidth(FormRow::controlWidth);
    const auto fit = [field, minimumLines, maximumLines] {
        const int lineHeight = field->fontMetrics().lineSpacing();
        const int lines = std::clamp(int(field->document()->size().height()), minimumLines, maximumLines);
        const int frame = int(field->document()->documentMargin() * 2) + field->frameWidth() * 2 + 4;
        field->setFixedHeight(lines * lineHeight + frame);
        // Past its tallest the field scrolls.
        field->setVerticalScrollBarPolicy(int(field->document()->size().height()) > maximumLines ? Qt::ScrollBarAsNeeded
                                                                                               : Qt::ScrollBarAlwaysOff);
    };
    QObject::connect(field->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, field, fit);
    fit();
    return field;
}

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
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* form = new QWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(16);
    scroll->setWidget(form);
    content()->addWidget(scroll);

    auto* first = new FormSection({}, form);
    m_title = growingField(m_working.title, 1, 3, first);
    m_title->setPlaceholderText(actionPlaceholder);
    m_title->setAccessibleName(actionLabel);
    connect(m_title, &QPlainTextEdit::textChanged, this, [this] {
        m_working.title = m_title->toPlainText();
        updateConfirm();
    });
    first->addRow(actionLabel, m_title);
    m_channel = new QLineEdit(m_working.channel, first);
    m_channel->setAccessibleName(channelLabel);
    connect(m_channel, &QLineEdit::textEdited, this, [this](const QString& text) { m_working.channel = text; });
    first->addRow(channelLabel, m_channel);
    m_week = picker(ActionEditorRules::weekChoices(), m_working.week, first);
    m_week->setAccessibleName(weekLabel);
    connect(m_week, &QComboBox::activated, this,
            [this](int index) { m_working.week = ActionEditorRules::weekChoices().value(index).value; });
    first->addRow(weekLabel, m_week);
    m_priority = picker(ActionEditorRules::priorityChoices(), m_working.priority, first);
    m_priority->setAccessibleName(priorityLabel);
    connect(m_priority, &QComboBox::activated, this,
            [this](int index) { m_working.priority = ActionEditorRules::priorityChoices().value(index).value; });
    first->addRow(priorityLabel, m_priority);
    column->addWidget(first);

    auto* second = new FormSection({}, form);
    m_notes = growingField(m_working.notes, 2, 6, second);
    m_notes->setAccessibleName(notesLabel);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] { m_working.notes = m_notes->toPlainText(); });
    second->addRow(notesLabel, m_notes);
    m_draft = growingField(m_working.draft.value_or(QString()), 3, 8, second);
    m_draft->setAccessibleName(draftLabel);
    // An optional text stays absent until its field is edited; emptied, it is an empty text.
    connect(m_draft, &QPlainTextEdit::textChanged, this, [this] { m_working.draft = m_draft->toPlainText(); });
    second->addRow(draftLabel, m_draft);
    column->addWidget(second);

    auto* links = new FormSection(linksHeader, form);
    auto* campaignRow = new QWidget(links);
    auto* campaignLayout = new QHBoxLayout(campaignRow);
    campaignLayout->setContentsMargins(0, 0, 0, 0);
    m_campaign = new QLineEdit(m_working.campaignURL.value_or(QString()), campaignRow);
    m_campaign->setAccessibleName(campaignLabel);
    m_campaign->setMinimumWidth(FormRow::controlWidth);
    connect(m_campaign, &QLineEdit::textEdited, this, [this](const QString& text) { m_working.campaignURL = text; });
    campaignLayout->addWidget(m_campaign, 1);
    if (m_arguments.openCampaignLink) {
        m_createLink = new QPushButton(createText, campaignRow);
        m_createLink->setObjectName(QStringLiteral("createCampaignLink"));
        connect(m_createLink, &QPushButton::clicked, this, [this] {
            QPointer<ActionEditor> self(this);
            m_arguments.openCampaignLink(this, m_arguments.destination, m_working.channel, [self](QString link) {
                if (!self)
                    return;
                self->m_working.campaignURL = link;
                self->m_campaign->setText(link);
            });
        });
        campaignLayout->addWidget(m_createLink);
    }
    links->addRow(campaignLabel, campaignRow);
    m_published = new QLineEdit(m_working.publishedURL.value_or(QString()), links);
    m_published->setAccessibleName(publishedLabel);
    connect(m_published, &QLineEdit::textEdited, this, [this](const QString& text) { m_working.publishedURL = text; });
    links->addRow(publishedLabel, m_published);
    column->addWidget(links);
    column->addStretch(1);

    if (!m_arguments.isNew && m_arguments.deleteAction)
        setOnDelete(m_arguments.deleteAction, ActionEditorRules::deleteQuestion());
    setOnConfirm([this] { m_arguments.save(ActionEditorRules::confirmed(m_working)); });
    updateConfirm();
}

void ActionEditor::updateConfirm() { setConfirmDisabled(!ActionEditorRules::canConfirm(m_working)); }

} // namespace Quillstar
