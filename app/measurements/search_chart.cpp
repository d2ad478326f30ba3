/*
 * Draws a SearchChart from a report. Each day is mapped to a chart date, the bars are sorted
 * oldest first, and the click values and short day texts are kept for callers. A category axis
 * along the bottom labels about four of the bars, and a value axis on the left starts at zero.
 * Colours are applied by applyPalette once the series and axes exist, and again on every palette
 * change.
 */
#include "search_chart.h"

#include "measurements/results_selection.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QEvent>
#include <QGraphicsLayout>
#include <QValueAxis>

#include <algorithm>

namespace Quillstar {

namespace {

// About four labelled days, so that the dates never crowd one another.
constexpr int labelledDays = 4;

} // namespace

SearchChart::SearchChart(const SearchReport& report, const QTimeZone& zone, const QLocale& locale, QWidget* parent)
    // Built with its own chart: one set later would leave the view's first chart behind.
    : QChartView(new QChart, parent)
{
    struct Bar {
        QSCore::Date day;
        double clicks;
    };
    QList<Bar> bars;
    for (const SearchDay& day : report.days)
        bars.append({ResultsSelection::chartDay(day, report, zone), day.clicks});
    // stable_sort keeps days that map to the same date in their report order.
    std::stable_sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.day < b.day; });

    auto* set = new QBarSet(QString::fromLatin1(clicksLabel));
    for (const Bar& bar : bars) {
        set->append(bar.clicks);
        m_clicks.append(bar.clicks);
        // Each label is the bar's day converted into the given zone and written in the locale's
        // month-and-day form, e.g. "Mar 3".
        m_dayTexts.append(locale.toString(bar.day.toDateTime().toTimeZone(zone).date(), QStringLiteral("MMM d")));
    }
    auto* series = new QBarSeries;
    series->append(set);
    series->setBarWidth(0.8);

    QChart* chart = this->chart();
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);

    // Bars stand at 0, 1, 2 …; the day axis names a few of them.
    auto* days = new QCategoryAxis;
    days->setTitleText(QString());
    days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Each bar is centred on its index, so the range runs half a bar past both ends. With no bars
    // it still spans -0.5 to 0.5 instead of being empty.
    days->setRange(-0.5, std::max<qsizetype>(bars.size(), 1) - 0.5);
    days->setGridLineVisible(false);
    // The step is the ceiling of bars / labelledDays. For example, 10 bars give a step of 3,
    // labelling indices 0, 3, 6 and 9, while 3 bars give a step of 1 and label every bar. With 0
    // bars the step is forced to 1 and the loop does not run.
    const qsizetype step = std::max<qsizetype>(1, (bars.size() + labelledDays - 1) / labelledDays);
    for (qsizetype i = 0; i < bars.size(); i += step)
        days->append(m_dayTexts.at(i), double(i));
    chart->addAxis(days, Qt::AlignBottom);
    series->attachAxis(days);

    // From zero, to a round number above the highest day (at least 1, so a
    // report of days without clicks still has a scale).
    double most = 1;
    for (const Bar& bar : bars)
        most = std::max(most, bar.clicks);
    auto* clicksAxis = new QValueAxis;
    clicksAxis->setLabelFormat(QStringLiteral("%g"));
    clicksAxis->setRange(0, most);
    // This may raise the top of the range to a round tick value, so the tallest bar can sit below
    // the axis end.
    clicksAxis->applyNiceNumbers();
    chart->addAxis(clicksAxis, Qt::AlignLeft);
    series->attachAxis(clicksAxis);

    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    ThemeColours::setStyleSheet(this, QStringLiteral("background: transparent"));
    setFixedHeight(chartHeight);
    setAccessibleName(QString::fromLatin1(accessibleLabel));
    // This runs last because it colours whatever series and axes are attached to the chart at the
    // time.
    applyPalette();
}

void SearchChart::changeEvent(QEvent* event)
{
    // The base handler runs first; a palette change then recolours the bars and axes from the new
    // palette.
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
}

void SearchChart::applyPalette()
{
    const QPalette& colors = palette();
    const QColor text = Theme::tone(colors, Theme::Tone::secondary);
    const QColor grid = Theme::separator(colors);
    for (QAbstractSeries* series : chart()->series()) {
        // The static_cast relies on the chart holding only the QBarSeries added by the
        // constructor.
        for (QBarSet* set : static_cast<QBarSeries*>(series)->barSets()) {
            set->setColor(Theme::accent(colors));
            set->setBorderColor(Theme::accent(colors));
        }
    }
    for (QAbstractAxis* axis : chart()->axes()) {
        axis->setLabelsColor(text);
        axis->setLinePenColor(grid);
        axis->setGridLineColor(grid);
        QFont font = Theme::font(Theme::TextStyle::caption);
        // Both axes get the theme's caption font along with the secondary text colour and the
        // separator colour.
        axis->setLabelsFont(font);
    }
}

} // namespace Quillstar
