#pragma once

#include "measurements/search_report.h"

#include <QChartView>
#include <QLocale>
#include <QTimeZone>

namespace Quillstar {

// The bar chart of a report's daily search clicks: one bar per day with data,
// oldest on the left, in the accent colour. Days without data have no bar.
// It follows the appearance: its colours come from the palette.
class SearchChart : public QChartView {
    Q_OBJECT

public:
    static constexpr auto accessibleLabel = "Search clicks by day";
    static constexpr auto dayLabel = "Day";
    static constexpr auto clicksLabel = "Clicks";
    static constexpr int chartHeight = 140;

    SearchChart(const SearchReport& report, const QTimeZone& zone = QTimeZone::systemTimeZone(),
                const QLocale& locale = QLocale(), QWidget* parent = nullptr);

    // The bars' values, left to right, and the days under them.
    const QList<double>& clicks() const { return m_clicks; }
    const QStringList& dayTexts() const { return m_dayTexts; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyPalette();

    QList<double> m_clicks;
    QStringList m_dayTexts;
};

} // namespace Quillstar
