/*
 * Builds one product's card from three parts: a header with badge, one-line name, optional website
 * host and a chevron; a row of four figures; and the goal's progress when one is given. Everything
 * sits inside the PlainButton's content, so the whole card is clickable. The figures shown are
 * also recorded as label and number text pairs for the figures accessor.
 */
#include "product_card.h"

#include "goal_progress_view.h"
#include "kit/card.h"
#include "kit/product_badge.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// A number above its label.
QWidget* figure(int value, const QString& label)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    // The default locale formats the number, so it may carry group separators, such as 1,234 in an
    // English locale.
    auto* number = new TextLabel(QLocale().toString(value), Theme::TextStyle::title3);
    number->setWeight(QFont::DemiBold);
    column->addWidget(number);
    column->addWidget(new TextLabel(label, Theme::TextStyle::caption, Theme::Tone::secondary));
    return block;
}

} // namespace

ProductCard::ProductCard(const Product& product, const OverviewFigures::ProductCounts& counts,
                         const std::optional<GoalBar::Progress>& goal, QWidget* parent)
    : PlainButton(Qt::Vertical, parent), m_host(OverviewFigures::websiteHost(product.website))
{
    // The accessible name reads as the action: "Open " followed by the product name.
    setAccessibleName(QString::fromUtf8(openPrefix) + product.name);

    auto* frame = new Card(16);
    frame->setInteractive(true);
    frame->body()->setSpacing(14);
    content()->addWidget(frame);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new ProductBadge(product, 32), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new TextLabel(product.name, Theme::TextStyle::headline);
    name->setMaximumLines(1);
    names->addWidget(name);
    // Without a host, the second line is left out rather than shown empty.
    if (m_host) {
        auto* host = new TextLabel(*m_host, Theme::TextStyle::caption, Theme::Tone::secondary);
        host->setMaximumLines(1);
        names->addWidget(host);
    }
    // Stretch 1 gives the names the spare width, which keeps the chevron at the right edge.
    header->addLayout(names, 1);
    header->addWidget(new SymbolView(QStringLiteral("chevron.right"), 12, Theme::Tone::tertiary), 0, Qt::AlignVCenter);
    frame->body()->addLayout(header);

    // The counts appear in this fixed order: open, done, planned channels, findings to review.
    const std::pair<int, const char*> shown[] = {
        {counts.open, openTitle}, {counts.done, doneTitle}, {counts.channels, channelsTitle}, {counts.toReview, toReviewTitle}};
    auto* figures = new QHBoxLayout;
    figures->setSpacing(18);
    for (const auto& [value, title] : shown) {
        // The recorded number text uses the same locale formatting as the label shown.
        m_figures.append({QString::fromUtf8(title), QLocale().toString(value)});
        figures->addWidget(figure(value, QString::fromUtf8(title)));
    }
    figures->addStretch(1);
    frame->body()->addLayout(figures);
    if (goal) {
        auto* progress = new GoalProgressView(*goal);
        progress->setObjectName(QStringLiteral("goalProgress"));
        frame->body()->addWidget(progress);
    }
    // The closing stretch keeps the content at the top when a card is taller than it needs to be.
    frame->body()->addStretch(1);
}

} // namespace Quillstar
