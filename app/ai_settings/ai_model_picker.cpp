/*
 * Builds the rows of one connection's model chooser and keeps them in step with an
 * AIModelPickerModel. User actions (a list choice, typing in either field, the refresh button) go
 * to the model, and each changed signal from the model comes back through refresh, which redraws
 * everything from the model's state. The list is rebuilt only when the offered ids differ, and the
 * first show starts the first fetch.
 */
#include "ai_model_picker.h"

#include "kit/activity_indicator.h"
#include "ai_settings/ai_model_picker_model.h"
#include "kit/form_row.h"
#include "kit/text_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

QString text(const char* sentence)
{
    return QString::fromUtf8(sentence);
}

// QLineEdit::setText moves the cursor to the end; a typed value reaches the model and returns here
// through changed unchanged, so an equal value is left alone and the cursor stays where the user
// was typing.
void setTextKeepingCursor(QLineEdit* field, const QString& value)
{
    if (field->text() != value)
        field->setText(value);
}

} // namespace

AIModelPicker::AIModelPicker(AIModelPickerModel* model, QWidget* parent) : QWidget(parent), m_model(model)
{
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    // The model row holds one of three controls: the list, a name field, or
    // the wheel while the list is fetched.
    m_modelControl = new QWidget;
    auto* stack = new QHBoxLayout(m_modelControl);
    stack->setContentsMargins(0, 0, 0, 0);
    m_list = new QComboBox;
    m_list->setObjectName(QStringLiteral("modelList"));
    m_list->setAccessibleName(text(AIModelPickerModel::modelLabel));
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("modelField"));
    m_field->setAccessibleName(text(AIModelPickerModel::modelLabel));
    m_field->setPlaceholderText(model->fieldPrompt());
    m_progress = new ActivityIndicator(16);
    // The list, the field and their holder share one fixed width, so swapping which control is
    // visible keeps the row's width.
    for (QWidget* control : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_field)}) {
        control->setFixedWidth(FormRow::controlWidth);
        stack->addWidget(control);
    }
    stack->addWidget(m_progress, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_modelControl->setFixedWidth(FormRow::controlWidth);
    rows->addWidget(new FormRow(text(AIModelPickerModel::modelLabel), m_modelControl));

    m_nameField = new QLineEdit;
    m_nameField->setObjectName(QStringLiteral("modelNameField"));
    m_nameField->setAccessibleName(text(AIModelPickerModel::modelNameLabel));
    m_nameField->setPlaceholderText(text(AIModelPickerModel::exactModelPrompt));
    m_nameRow = new FormRow(text(AIModelPickerModel::modelNameLabel), m_nameField);
    rows->addWidget(m_nameRow);

    auto* refreshBlock = new QWidget;
    auto* refreshRow = new QHBoxLayout(refreshBlock);
    refreshRow->setContentsMargins(0, 0, 0, 0);
    refreshRow->setSpacing(10);
    m_note = new TextLabel(QString(), Theme::TextStyle::caption, Theme::Tone::secondary);
    m_note->setObjectName(QStringLiteral("modelNote"));
    m_note->setWordWrap(true);
    m_note->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_refresh = new QPushButton(text(AIModelPickerModel::refreshTitle));
    m_refresh->setObjectName(QStringLiteral("refreshModels"));
    m_refresh->setAutoDefault(false);
    m_refresh->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refreshRow->addWidget(m_note, 1, Qt::AlignVCenter);
    refreshRow->addWidget(m_refresh, 0, Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(new FormRow(refreshBlock));

    m_caption = new TextLabel(text(AIModelPickerModel::claudePlanCaption), Theme::TextStyle::caption, Theme::Tone::secondary);
    m_caption->setWordWrap(true);
    m_captionRow = new FormRow(m_caption);
    rows->addWidget(m_captionRow);

    // activated fires only for the user's choice; the item data is a model id, the empty string of
    // the first entry, or the other tag.
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        if (m_model)
            m_model->setSelection(m_list->itemData(index).toString());
    });
    const auto typed = [this](const QString& value) {
        if (m_model)
            m_model->setModelText(value);
    };
    connect(m_field, &QLineEdit::textEdited, this, typed);
    connect(m_nameField, &QLineEdit::textEdited, this, typed);
    connect(m_refresh, &QPushButton::clicked, this, [this] {
        if (m_model)
            m_model->load();
    });
    connect(model, &AIModelPickerModel::changed, this, &AIModelPicker::refresh);
    refresh();
}

void AIModelPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show fetches; later shows keep the list, and the refresh button fetches
    // again.
    if (!m_loadedOnce && m_model) {
        m_loadedOnce = true;
        m_model->load();
    }
}

void AIModelPicker::fillList()
{
    // Blocking keeps the clear and refill from reporting index changes. The order built here is
    // what refresh reads back: index 0 the empty entry, one item per model, a separator, the other
    // entry last; two models give five items.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_list->addItem(m_model->emptyEntryTitle(), QString());
    for (const auto& option : m_model->models())
        m_list->addItem(option.name, option.id);
    m_list->insertSeparator(m_list->count());
    m_list->addItem(text(AIModelPickerModel::otherTitle), text(AIModelPickerModel::otherTag));
}

void AIModelPicker::refresh()
{
    if (!m_model)
        return;
    const bool loading = m_model->loading();
    const bool hasList = !m_model->models().isEmpty();
    m_progress->setVisible(loading);
    m_list->setVisible(!loading && hasList);
    m_field->setVisible(!loading && !hasList);

    // The list is filled afresh only when its models changed.
    QStringList shown;
    // Reads the ids between the empty entry and the separator: with five items, indices 1 and 2. A
    // list never filled has no items, so the count check forces the first fill.
    for (int i = 1; i < m_list->count() - 2; ++i)
        shown.append(m_list->itemData(i).toString());
    QStringList offered;
    for (const auto& option : m_model->models())
        offered.append(option.id);
    if (m_list->count() == 0 || shown != offered)
        fillList();
    {
        const QSignalBlocker blocker(m_list);
        // Set with signals blocked, so the model's own selection is not reported back as a change.
        m_list->setCurrentIndex(m_list->findData(m_model->selection()));
    }

    const QString modelText = m_model->modelText();
    setTextKeepingCursor(m_field, modelText);
    setTextKeepingCursor(m_nameField, modelText);
    // The separate name row is needed only when a list is shown and the other entry is chosen;
    // without a list the model field already takes the name.
    m_nameRow->setVisible(!loading && hasList && m_model->selection() == text(AIModelPickerModel::otherTag));

    m_refresh->setEnabled(!loading);
    m_note->setText(m_model->note().value_or(QString()));
    m_note->setVisible(m_model->note().has_value());
    m_captionRow->setVisible(m_model->showsPlanCaption());
}

} // namespace Quillstar
