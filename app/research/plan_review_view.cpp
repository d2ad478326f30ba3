/*
 * Shows one card per proposal, each with an include checkbox, an editable title, three text
 * fields, week and priority pickers, and a source button when its link passes. Every widget change
 * goes through `edit`, which copies the proposal, applies the change, writes it back into
 * `m_state` and calls `refresh`. `refresh` derives card visibility, dimming, accessible names and
 * the confirm button's text and enabled state from `m_state` alone. Confirming hands `chosen()` to
 * `m_save` and closes the sheet only when that returns true.
 */
#include "plan_review_view.h"

#include "kit/growing_text_edit.h"
#include "plan_choices.h"
#include "kit/card.h"
#include "kit/scroll_pane.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr qreal unselectedOpacity = 0.6;

// The sheet's labelled field: the title is its placeholder and its name.
GrowingTextEdit* planTextField(const char* title, const QString& text)
{
    auto* field = new GrowingTextEdit(1, 0);
    field->setPlaceholderText(QString::fromUtf8(title));
    field->setAccessibleName(QString::fromUtf8(title));
    // The text is set before `buildRow` connects `textChanged`, so filling the field does not
    // count as an edit.
    field->setPlainText(text);
    return field;
}

// The title stands over its field as well, since a filled field no longer
// shows its placeholder.
QWidget* titled(const char* title, QWidget* field)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* label = new TextLabel(QString::fromUtf8(title), Theme::TextStyle::caption, Theme::Tone::secondary);
    label->setWeight(QFont::DemiBold);
    column->addWidget(label);
    column->addWidget(field);
    return box;
}

// `indexOf` maps the stored value, which may be unset, to a position in `choices`. The index is
// set before any signal is connected, so the starting value is not written back.
QComboBox* picker(const char* name, const QList<PlanChoices::Choice>& choices, std::optional<qint64> value)
{
    auto* box = new QComboBox;
    box->setAccessibleName(QString::fromUtf8(name));
    for (const PlanChoices::Choice& choice : choices)
        box->addItem(choice.title);
    box->setCurrentIndex(int(PlanChoices::indexOf(choices, value)));
    return box;
}

// The buddy ties the label to its control for keyboard focus and accessibility. Plain text keeps
// the label from being read as rich text.
QWidget* labelled(const char* label, QWidget* control)
{
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(QString::fromUtf8(label));
    text->setTextFormat(Qt::PlainText);
    text->setBuddy(control);
    line->addWidget(text);
    line->addWidget(control);
    return box;
}

} // namespace

PlanReviewView::PlanReviewView(const PlanPreview& preview, Save save, QWidget* parent, OpenLink openLink)
    : SheetScaffold(QString::fromUtf8(PlanReviewState::title), PlanReviewState::width, PlanReviewState::height,
                    QString(), parent),
      m_state(preview), m_save(std::move(save)), m_openLink(std::move(openLink))
{
    // Without an injected opener, the default parses the address strictly before handing it to the
    // desktop.
    if (!m_openLink)
        m_openLink = [](const QString& link) { QDesktopServices::openUrl(QUrl(link, QUrl::StrictMode)); };

    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(24, 12, 24, 12);
    column->setSpacing(12);
    // Rows are appended in proposal order, so `m_rows` and `m_state.proposals()` line up by
    // position as well as by id.
    for (const GrowthAction& proposal : m_state.proposals()) {
        const Row row = buildRow(proposal);
        m_rows.append(row);
        column->addWidget(row.card);
    }
    column->addStretch(1);
    content()->addWidget(new ScrollPane(list));

    // The check runs again here even though `refresh` disables the button when the state is
    // invalid.
    setOnConfirm([this] {
        if (m_state.invalid())
            return;
        // A refused save leaves everything as it is, so the user can retry or cancel.
        if (m_save && m_save(m_state.chosen()))
            accept();
    });
    // Runs once so the button title, such as "Add 6 to Plan", and its enabled state are right
    // before the user changes anything.
    refresh();
}

PlanReviewView::Row PlanReviewView::buildRow(const GrowthAction& proposal)
{
    // Value-initialised so every pointer starts null. `source` stays null when there is no usable
    // link.
    Row row{};
    row.id = proposal.id;
    auto* card = new Card(12);
    row.card = card;
    card->body()->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    row.include = new QCheckBox;
    // Starts ticked to match the state, where every proposal begins selected. It is set before
    // `toggled` is connected, so no selection change is sent.
    row.include->setChecked(true);
    row.include->setAccessibleName(PlanReviewState::includeLabel(proposal));
    row.title = new QLineEdit(proposal.title);
    row.title->setFrame(false);
    row.title->setPlaceholderText(QString::fromUtf8(PlanReviewState::titlePlaceholder));
    row.title->setAccessibleName(QString::fromUtf8(PlanReviewState::titlePlaceholder));
    row.title->setFont(Theme::font(Theme::TextStyle::headline, QFont::DemiBold));
    // A transparent base lets the frameless title blend into the card.
    QPalette flat = row.title->palette();
    flat.setColor(QPalette::Base, Qt::transparent);
    row.title->setPalette(flat);
    header->addWidget(row.include, 0, Qt::AlignVCenter);
    header->addWidget(row.title, 1);
    card->body()->addLayout(header);

    row.details = new QWidget;
    auto* details = new QVBoxLayout(row.details);
    details->setContentsMargins(28, 0, 0, 0);
    details->setSpacing(8);
    row.channel = planTextField(PlanReviewState::channelTitle, proposal.channel);
    row.why = planTextField(PlanReviewState::whyTitle, proposal.notes);
    // After any edit the draft becomes the field's text, so a draft that started unset is stored
    // as an empty string from then on.
    row.draft = planTextField(PlanReviewState::draftTitle, proposal.draft.value_or(QString()));
    details->addWidget(titled(PlanReviewState::channelTitle, row.channel));
    details->addWidget(titled(PlanReviewState::whyTitle, row.why));
    details->addWidget(titled(PlanReviewState::draftTitle, row.draft));
    auto* pickers = new QHBoxLayout;
    row.week = picker(PlanReviewState::weekTitle, PlanChoices::weeks(), proposal.week);
    row.priority = picker(PlanReviewState::priorityTitle, PlanChoices::priorities(), proposal.priority);
    pickers->addWidget(labelled(PlanReviewState::weekTitle, row.week));
    pickers->addWidget(labelled(PlanReviewState::priorityTitle, row.priority));
    pickers->addStretch(1);
    details->addLayout(pickers);
    row.source = nullptr;
    if (const auto link = PlanReviewState::sourceLink(proposal)) {
        row.source = new QPushButton(QString::fromUtf8(PlanReviewState::sourceTitle));
        row.source->setFlat(true);
        row.source->setAutoDefault(false);
        row.source->setCursor(Qt::PointingHandCursor);
        row.source->setFont(Theme::font(Theme::TextStyle::callout));
        ThemeColours::set(row.source, {QPalette::ButtonText}, Theme::link);
        row.source->setToolTip(*link);
        details->addWidget(row.source, 0, Qt::AlignLeft);
        // The address is captured by value, so the button opens the link that was checked when the
        // row was built.
        connect(row.source, &QPushButton::clicked, this, [this, address = *link] { m_openLink(address); });
    }
    card->body()->addWidget(row.details);

    // Each handler finds its proposal by id through `edit` rather than holding a reference,
    // because `update` replaces the stored proposal.
    const QUuid id = proposal.id;
    connect(row.include, &QCheckBox::toggled, this, [this, id](bool checked) {
        m_state.setSelected(id, checked);
        refresh();
    });
    // Each keystroke updates the title and calls `refresh`, so clearing a selected title disables
    // confirming at once.
    connect(row.title, &QLineEdit::textChanged, this, [this, id](const QString& text) {
        edit(id, [&](GrowthAction& action) { action.title = text; });
    });
    // `QPlainTextEdit::textChanged` carries no text, so the field itself is captured and read
    // inside the handler.
    connect(row.channel, &QPlainTextEdit::textChanged, this, [this, id, field = row.channel] {
        edit(id, [&](GrowthAction& action) { action.channel = field->toPlainText(); });
    });
    connect(row.why, &QPlainTextEdit::textChanged, this, [this, id, field = row.why] {
        edit(id, [&](GrowthAction& action) { action.notes = field->toPlainText(); });
    });
    connect(row.draft, &QPlainTextEdit::textChanged, this, [this, id, field = row.draft] {
        edit(id, [&](GrowthAction& action) { action.draft = field->toPlainText(); });
    });
    connect(row.week, &QComboBox::currentIndexChanged, this, [this, id](int index) {
        // `QList::value` returns a default-constructed Choice for an index outside the list, such
        // as -1, instead of reading out of bounds.
        edit(id, [&](GrowthAction& action) { action.week = PlanChoices::weeks().value(index).value; });
    });
    connect(row.priority, &QComboBox::currentIndexChanged, this, [this, id](int index) {
        edit(id, [&](GrowthAction& action) { action.priority = PlanChoices::priorities().value(index).value; });
    });
    return row;
}

void PlanReviewView::edit(const QUuid& id, const std::function<void(GrowthAction&)>& change)
{
    // Copies the proposal because `proposals()` is read-only, then writes the changed copy back
    // through `update`. An unknown id changes nothing but still refreshes.
    for (GrowthAction proposal : m_state.proposals()) {
        if (proposal.id == id) {
            change(proposal);
            m_state.update(proposal);
            break;
        }
    }
    refresh();
}

void PlanReviewView::refresh()
{
    for (const Row& row : m_rows) {
        const bool selected = m_state.isSelected(row.id);
        row.details->setVisible(selected);
        // Adds an effect only to an unselected card that has none. Setting a null effect on a
        // selected card makes Qt delete the existing one, so each card holds at most one opacity
        // effect.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(row.card->graphicsEffect());
        if (!selected && !effect) {
            effect = new QGraphicsOpacityEffect(row.card);
            effect->setOpacity(unselectedOpacity);
            row.card->setGraphicsEffect(effect);
        } else if (selected && effect) {
            row.card->setGraphicsEffect(nullptr);
        }
        // Dereferencing the result relies on every row's id being among the proposals, which holds
        // because rows are built from the proposals and `update` never removes one.
        row.include->setAccessibleName(PlanReviewState::includeLabel(
            *std::find_if(m_state.proposals().begin(), m_state.proposals().end(),
                          [&](const GrowthAction& proposal) { return proposal.id == row.id; })));
    }
    confirmButton()->setText(m_state.confirmTitle());
    setConfirmDisabled(m_state.invalid());
}

} // namespace Quillstar
