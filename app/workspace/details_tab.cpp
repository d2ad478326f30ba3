/*
 * Shows a product's recorded fields as read-only label and value rows in one card, with a delete
 * button in the section header. An optional block of context text sits below, collapsed. rows
 * turns the product into a list, and field turns each entry into a row widget.
 */
#include "details_tab.h"

#include "kit/card.h"
#include "kit/disclosure_button.h"
#include "kit/divider.h"
#include "kit/section_header.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

const QString detailsTitle = QStringLiteral("Details");
const QString deleteText = QStringLiteral("Delete Product\u2026");
const QString contextTitle = QStringLiteral("Tessaryn context");

// Builds one row: a fixed-width secondary label, then a wrapping, mouse-selectable value that
// takes the rest of the width.
QWidget* field(const DetailsTab::Row& row, QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(16);
    auto* label = new TextLabel(row.label, Theme::TextStyle::body, Theme::Tone::secondary, line);
    label->setFixedWidth(120);
    layout->addWidget(label, 0, Qt::AlignTop);
    const bool empty = row.value.isEmpty();
    // An empty value shows notSet in the tertiary tone. Plain text keeps product text from being
    // read as rich text.
    auto* value = new QLabel(empty ? DetailsTab::notSet : row.value, line);
    value->setObjectName(QStringLiteral("value"));
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (empty)
        ThemeColours::setTone(value, {QPalette::WindowText}, Theme::Tone::tertiary);
    layout->addWidget(value, 1);
    return line;
}

} // namespace

const QString DetailsTab::notSet = QStringLiteral("Not set");

QList<DetailsTab::Row> DetailsTab::rows(const Product& product)
{
    // Website always comes first, even when empty, and the usable links follow it. Optional fields
    // that are absent become empty strings, which field shows as notSet.
    QList<Row> list{{QStringLiteral("Website"), product.website}};
    for (const ProductLink& link : product.usableLinks())
        list.append({link.label, link.url});
    list.append({QStringLiteral("Description"), product.details.value_or(QString())});
    list.append({QStringLiteral("Audience"), product.audience});
    list.append({QStringLiteral("Growth goal"), product.goal});
    list.append({QStringLiteral("Time per week"), product.weeklyTime.value_or(QString())});
    return list;
}

DetailsTab::DetailsTab(const Product& product, std::function<void()> deleteProduct, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("detailsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* remove = new QPushButton(deleteText);
    remove->setObjectName(QStringLiteral("deleteProduct"));
    // deleteProduct is called without an emptiness check, so callers must pass a callable
    // function.
    connect(remove, &QPushButton::clicked, this, [deleteProduct] { deleteProduct(); });
    column->addWidget(new SectionHeader(detailsTitle, std::nullopt, remove, this));

    auto* card = new Card(4, this);
    card->body()->setSpacing(0);
    const QList<Row> list = rows(product);
    // Dividers go only between rows, never before the first row or after the last.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            card->body()->addWidget(new Divider(12, card));
        card->body()->addWidget(field(list[i], card));
    }
    column->addWidget(card);

    // The context section is added only when the optional is present and its text is non-empty.
    if (product.tessarynContext && !product.tessarynContext->isEmpty()) {
        auto* toggle = new DisclosureButton(contextTitle, this);
        toggle->setObjectName(QStringLiteral("contextToggle"));
        auto* context = new QLabel(*product.tessarynContext, this);
        context->setObjectName(QStringLiteral("context"));
        context->setTextFormat(Qt::PlainText);
        context->setWordWrap(true);
        context->setTextInteractionFlags(Qt::TextSelectableByMouse);
        context->setFont(Theme::font(Theme::TextStyle::callout));
        // The label starts hidden, and the toggle's checked state then sets its visibility
        // directly.
        context->setVisible(false);
        connect(toggle, &QToolButton::toggled, context, &QWidget::setVisible);
        column->addWidget(toggle, 0, Qt::AlignLeft);
        column->addWidget(context);
    }
}

} // namespace Quillstar
