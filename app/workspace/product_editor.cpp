/*
 * Builds the add-or-edit product sheet and keeps its widgets and its ProductEditorState in step.
 * The constructor lays out the basics, links and growth sections from the product, then connects
 * each field so every edit writes into m_state.product; confirming hands m_state.finished() to the
 * save callback. Link rows are added and removed through m_state by link id, and m_rowsByID finds
 * a row's widget. When a companion lookup is given it runs in the background and its result goes
 * to fillIn. fillIn copies into the widgets only the fields the fill-in changed, then shows the
 * context section and refreshes the notice and confirm button.
 */
#include "product_editor.h"

#include "core/background_task.h"
#include "kit/disclosure_button.h"
#include "kit/form_section.h"
#include "sheet_form.h"
#include "link_row.h"
#include "kit/growing_text_edit.h"
#include "kit/symbol.h"
#include "kit/text_label.h"
#include "kit/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Makes a multi-line field that grows between the given line counts and sets its text; a
// placeholder is set only when one is passed.
GrowingTextEdit* growingField(int minimumLines, int maximumLines, const QString& text, const char* placeholder = nullptr)
{
    auto* field = new GrowingTextEdit(minimumLines, maximumLines);
    field->setPlainText(text);
    if (placeholder)
        field->setPlaceholderText(QString::fromUtf8(placeholder));
    return field;
}

// The single-line counterpart; a null placeholder skips setting one.
QLineEdit* lineField(const QString& text, const char* placeholder = nullptr)
{
    auto* field = new QLineEdit(text);
    if (placeholder)
        field->setPlaceholderText(QString::fromUtf8(placeholder));
    return field;
}

// Turns the UTF-8 label constants of ProductEditorState into QStrings.
QString label(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// The base class is built before m_state, so the title and confirm title come from temporary
// states made from the same product and flag.
ProductEditor::ProductEditor(const Product& product, bool isNew, Save save, CompanionLookup lookup, QWidget* parent)
    : SheetScaffold(ProductEditorState(product, isNew).title(), ProductEditorState::width, ProductEditorState::height,
                    ProductEditorState(product, isNew).confirmTitle(), parent),
      m_state(product, isNew), m_save(std::move(save))
{
    // Without the companion a suggestion the product already carries fills
    // an empty goal at once; with it, the goal waits for the companion's
    // suggestion, which is newer.
    if (!lookup)
        m_state.fillIn();
    // Read after the optional fill-in above, so a suggested goal it placed already appears in the
    // fields built below.
    const Product& edited = m_state.product;

    QVBoxLayout* column = SheetForm::scrollingColumn(content());
    // Kept so showContext can insert the context section later, after the companion's fill-in.
    m_column = column;

    auto* basics = new FormSection;
    m_name = lineField(edited.name);
    m_website = lineField(edited.website, ProductEditorState::websitePlaceholder);
    // An absent description shows as an empty field.
    m_details = growingField(2, 5, edited.details.value_or(QString()));
    basics->addRow(SheetForm::labelledField(label(ProductEditorState::nameLabel), m_name));
    basics->addRow(SheetForm::labelledField(label(ProductEditorState::websiteLabel), m_website));
    basics->addRow(SheetForm::labelledField(label(ProductEditorState::descriptionLabel), m_details));
    column->addWidget(basics);

    auto* links = new FormSection(label(ProductEditorState::linksHeader));
    auto* linkBlock = new QWidget;
    m_linkRows = new QVBoxLayout(linkBlock);
    m_linkRows->setContentsMargins(0, 0, 0, 0);
    m_linkRows->setSpacing(6);
    // m_addLink is still null here, so these first rows skip the Tab-order step in addRow and
    // simply follow creation order.
    if (edited.links)
        for (const ProductLink& link : *edited.links)
            addRow(link);
    m_addLink = new QPushButton(Symbol::icon(QStringLiteral("plus"), Theme::Tone::accent), label(ProductEditorState::addLinkTitle));
    m_addLink->setFlat(true);
    m_addLink->setAutoDefault(false);
    auto* linkColumn = new QWidget;
    auto* linkLayout = new QVBoxLayout(linkColumn);
    linkLayout->setContentsMargins(0, 0, 0, 0);
    linkLayout->addWidget(linkBlock);
    linkLayout->addWidget(m_addLink, 0, Qt::AlignLeft);
    links->addRow(linkColumn);
    links->addFooter(label(ProductEditorState::linksFooter))->setFont(Theme::font(Theme::TextStyle::caption));
    column->addWidget(links);

    auto* growth = new FormSection(label(ProductEditorState::growthHeader));
    // Shown or hidden by refresh, from whether the fill-in imported details.
    m_notice = new TextLabel(label(ProductEditorState::importedNotice), Theme::TextStyle::callout, Theme::Tone::secondary);
    m_notice->setWordWrap(true);
    growth->addRow(m_notice);
    m_audience = growingField(1, 4, edited.audience, ProductEditorState::audiencePlaceholder);
    m_goal = growingField(1, 4, edited.goal, ProductEditorState::goalPlaceholder);
    m_weeklyTime = lineField(edited.weeklyTime.value_or(QString()), ProductEditorState::weeklyTimePlaceholder);
    growth->addRow(SheetForm::labelledField(label(ProductEditorState::audienceLabel), m_audience));
    growth->addRow(SheetForm::labelledField(label(ProductEditorState::goalLabel), m_goal));
    growth->addRow(SheetForm::labelledField(label(ProductEditorState::weeklyTimeLabel), m_weeklyTime));
    column->addWidget(growth);

    column->addStretch(1);
    // Adds the context section now when the product already carries non-empty context; fillIn may
    // add it later.
    showContext();

    // Only the name edit calls refresh, because the confirm button depends on the trimmed name
    // alone.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_state.product.name = text;
        refresh();
    });
    connect(m_website, &QLineEdit::textChanged, this, [this](const QString& text) { m_state.product.website = text; });
    // Any edit makes the description present, even when its text becomes empty.
    connect(m_details, &QPlainTextEdit::textChanged, this, [this] { m_state.product.details = m_details->toPlainText(); });
    connect(m_audience, &QPlainTextEdit::textChanged, this, [this] { m_state.product.audience = m_audience->toPlainText(); });
    connect(m_goal, &QPlainTextEdit::textChanged, this, [this] { m_state.product.goal = m_goal->toPlainText(); });
    connect(m_weeklyTime, &QLineEdit::textChanged, this, [this](const QString& text) { m_state.product.weeklyTime = text; });
    // The link is added to the state first, so the new row is built from the stored link with its
    // new id and empty label.
    connect(m_addLink, &QPushButton::clicked, this, [this] {
        const QUuid id = m_state.addLink({});
        addRow(m_state.link(id));
        m_rowsByID.value(id)->labelField()->setFocus();
    });
    // The disabled rule is checked again before saving, and an empty save callback is skipped.
    setOnConfirm([this] {
        if (m_state.confirmDisabled())
            return;
        if (m_save)
            m_save(m_state.finished());
    });
    // Sets the notice and confirm button for the starting state before any edit.
    refresh();

    // The lookup and the id are captured by value, so the background work touches no part of the
    // sheet; the result is handed to fillIn.
    if (lookup) {
        QSCore::startBackgroundTask(
            this, [lookup = std::move(lookup), id = edited.id](const QSCore::CancelToken&) { return lookup(id); },
            [this](std::optional<Product> companion) { fillIn(companion); });
    }
}

// Takes a copy before the fill-in so that only fields whose values changed are written back to
// their widgets.
void ProductEditor::fillIn(const std::optional<Product>& companion)
{
    const Product before = m_state.product;
    m_state.fillIn(companion);
    const Product filled = m_state.product;
    // Only fields the fill-in changed are set, and it changes only empty
    // ones, so nothing the user typed meanwhile moves.
    if (filled.website != before.website)
        m_website->setText(filled.website);
    if (filled.details != before.details)
        m_details->setPlainText(filled.details.value_or(QString()));
    if (filled.audience != before.audience)
        m_audience->setPlainText(filled.audience);
    if (filled.goal != before.goal)
        m_goal->setPlainText(filled.goal);
    // Setting a field writes its text back; an absent description stays absent.
    m_state.product = filled;
    // The companion may bring the context, so the section is created or its text updated now.
    showContext();
    refresh();
    // Emitted after the widgets, the context and the notice are all updated.
    emit filledIn();
}

// Creates the context section on its first call and only updates its text on later ones; nothing
// happens while the product has no non-empty context.
void ProductEditor::showContext()
{
    if (!m_state.showsContext())
        return;
    if (m_contextSection) {
        m_contextText->setText(*m_state.product.tessarynContext);
        return;
    }
    auto* context = new FormSection;
    m_contextSection = context;
    auto* box = new QWidget;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    m_contextToggle = new DisclosureButton(label(ProductEditorState::contextTitle));
    m_contextText = new QLabel(*m_state.product.tessarynContext);
    m_contextText->setTextFormat(Qt::PlainText);
    m_contextText->setWordWrap(true);
    m_contextText->setFont(Theme::font(Theme::TextStyle::callout));
    m_contextText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Starts hidden; the disclosure toggle shows and hides it.
    m_contextText->hide();
    boxColumn->addWidget(m_contextToggle, 0, Qt::AlignLeft);
    boxColumn->addWidget(m_contextText);
    connect(m_contextToggle, &QToolButton::toggled, m_contextText, &QWidget::setVisible);
    context->addRow(box);
    // Last of the sections, above the closing stretch.
    m_column->insertWidget(m_column->count() - 1, context);
}

// Walks the layout in order and keeps only the items that are LinkRow widgets.
QList<LinkRow*> ProductEditor::linkRows() const
{
    QList<LinkRow*> rows;
    for (int index = 0; index < m_linkRows->count(); ++index)
        if (auto* row = qobject_cast<LinkRow*>(m_linkRows->itemAt(index)->widget()))
            rows.append(row);
    return rows;
}

// Builds a row for the link, records it by id and appends it under the existing rows.
void ProductEditor::addRow(const ProductLink& link)
{
    auto* row = new LinkRow(link);
    m_rowsByID.insert(link.id, row);
    m_linkRows->addWidget(row);
    // A row added while the sheet is open takes its place in the Tab order
    // as it stands: before "Add Link".
    if (m_addLink) {
        // Steps back from Add Link to the nearest widget that takes Tab focus, or to the sheet
        // itself if none does.
        QWidget* previous = m_addLink->previousInFocusChain();
        while (previous != this && (previous->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            previous = previous->previousInFocusChain();
        // Each field is placed right after the one before, so Tab runs label, address, remove
        // button and then on to Add Link.
        for (QWidget* field : {static_cast<QWidget*>(row->labelField()), static_cast<QWidget*>(row->urlField()),
                               static_cast<QWidget*>(row->removeButton())}) {
            QWidget::setTabOrder(previous, field);
            previous = field;
        }
    }
    // Row edits replace the link with the same id in the state.
    connect(row, &LinkRow::linkChanged, this, [this](const ProductLink& changed) { m_state.setLink(changed); });
    // The row's own button asks for its removal: take it out once its click
    // has finished, not while the button is still in its own signal.
    connect(row, &LinkRow::removeRequested, this,
            [this](const QUuid& id) { QTimer::singleShot(0, this, [this, id] { removeRow(id); }); });
}

// The link leaves the state even when no row is recorded for the id; a found row is taken out of
// the layout and deleted later.
void ProductEditor::removeRow(const QUuid& id)
{
    m_state.removeLink(id);
    if (LinkRow* row = m_rowsByID.take(id)) {
        m_linkRows->removeWidget(row);
        row->deleteLater();
    }
}

// Keeps the notice and the confirm button in step with the state; called at start, after name
// edits and after the fill-in.
void ProductEditor::refresh()
{
    // The whole row goes, so the section draws no empty row above the fields.
    m_notice->setVisible(m_state.importedDetails);
    m_notice->parentWidget()->setVisible(m_state.importedDetails);
    // A name of only spaces, such as "   ", trims to empty and keeps confirm disabled.
    setConfirmDisabled(m_state.confirmDisabled());
}

} // namespace Quillstar
