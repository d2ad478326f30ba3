#pragma once

#include "measurements/search_report.h"
#include "kit/card.h"

namespace Quillstar {

class DisclosureGroup;
class ResultsText;
class SearchChart;

// The latest Search Console report of a product: the totals, the chart of
// daily clicks and the daily figures, then where and when it was read.
class SearchCard : public Card {
    Q_OBJECT

public:
    static constexpr auto clicksLabel = "Clicks";
    static constexpr auto impressionsLabel = "Impressions";
    static constexpr auto daysLabel = "Days with data";
    static constexpr auto dailyTitle = "Daily figures";
    static constexpr auto noData = "No search data was returned for this period.";
    static constexpr auto closingNote =
        "Search traffic is not linked to individual campaigns. Days without data are left out, not counted as zero.";

    SearchCard(const SearchReport& report, const ResultsText& text, const QTimeZone& zone, const QLocale& locale,
               QWidget* parent = nullptr);

    // Nothing for a report without days.
    SearchChart* chart() const { return m_chart; }
    DisclosureGroup* dailyFigures() const { return m_daily; }

private:
    SearchChart* m_chart = nullptr;
    DisclosureGroup* m_daily = nullptr;
};

} // namespace Quillstar
