/*
 * Lays out a SearchCard from top to bottom. A report with days gets three totals in a row, the bar
 * chart and a collapsible list with one line per day. An empty report gets a single notice
 * instead. Both cases end with the report's source-and-fetch caption and the closing note, so
 * chart() and dailyFigures() are null exactly when the report has no days.
 */
#include "search_card.h"

#include "measurements/disclosure_group.h"
#include "measurements/results_selection.h"
#include "measurements/results_text.h"
#include "measurements/search_chart.h"
#include "kit/text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int cardPadding = 16;

// Secondary, word-wrapped caption text, used under each total and for the two closing lines.
TextLabel* caption(const QString& text)
{
    auto* label = new TextLabel(text, Theme::TextStyle::caption, Theme::Tone::secondary);
    label->setWordWrap(true);
    return label;
}

// A figure over its label.
QWidget* total(const QString& figure, const QString& name)
{
    auto* block = new QWidget;
    // The block carries the label as its accessible name, so the bare figure is announced together
    // with what it counts.
    block->setAccessibleName(name);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto* value = new TextLabel(figure, Theme::TextStyle::title2);
    value->setWeight(QFont::DemiBold);
    column->addWidget(value);
    column->addWidget(caption(name));
    return block;
}

} // namespace

SearchCard::SearchCard(const SearchReport& report, const ResultsText& text, const QTimeZone& zone,
                       const QLocale& locale, QWidget* parent)
    : Card(cardPadding, parent)
{
    body()->setSpacing(12);
    if (report.days.isEmpty()) {
        body()->addWidget(new TextLabel(QString::fromLatin1(noData), Theme::TextStyle::body, Theme::Tone::secondary));
    } else {
        // The totals come from ResultsSelection rather than being summed here; the day count is
        // converted to double only so the shared number formatter can write it.
        const ResultsSelection::SearchFigures figures = ResultsSelection::figures(report);
        auto* totals = new QHBoxLayout;
        totals->setSpacing(28);
        totals->addWidget(total(text.number(figures.clicks), QString::fromLatin1(clicksLabel)), 0, Qt::AlignVCenter);
        totals->addWidget(total(text.number(figures.impressions), QString::fromLatin1(impressionsLabel)), 0,
                          Qt::AlignVCenter);
        totals->addWidget(total(text.number(double(figures.days)), QString::fromLatin1(daysLabel)), 0, Qt::AlignVCenter);
        totals->addStretch(1);
        body()->addLayout(totals);

        // The chart receives the zone and locale directly because it formats its own day labels.
        m_chart = new SearchChart(report, zone, locale);
        body()->addWidget(m_chart);

        auto* days = new QWidget;
        auto* list = new QVBoxLayout(days);
        list->setContentsMargins(0, 4, 0, 0);
        list->setSpacing(3);
        // Days are listed in the report's own order; only the chart sorts them by date.
        for (const SearchDay& day : report.days)
            list->addWidget(new TextLabel(text.dayLine(day), Theme::TextStyle::callout));
        m_daily = new DisclosureGroup(QString::fromLatin1(dailyTitle), days);
        body()->addWidget(m_daily);
    }
    body()->addWidget(caption(text.reportLine(report)));
    body()->addWidget(caption(QString::fromLatin1(closingNote)));
}

} // namespace Quillstar
