#pragma once

#include "measurements/measurement_data.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace Quillstar {

// The texts of the Results tab in the user's locale and time zone.
class ResultsText {
public:
    static constexpr auto enteredByHand = " \u00b7 Entered by hand \u00b7 ";
    static constexpr auto deleteGoalTail = " and its recorded progress will be deleted. This cannot be undone.";
    static constexpr auto deleteOutcomeTail = " will be deleted. This cannot be undone.";

    explicit ResultsText(const QLocale& locale = QLocale(), const QTimeZone& zone = QTimeZone::systemTimeZone())
        : m_locale(locale), m_zone(zone)
    {
    }

    // Grouped, no fixed fraction digits: 100, 12.5, 1,234.
    QString number(double value) const;
    // A whole percent of a fraction: 0.456 is 46%.
    QString percent(double fraction) const;
    // "Mar 3, 2025".
    QString shortDate(QSCore::Date date) const;
    // "Mar 3, 2025, 2:05 PM".
    QString dateAndTime(QSCore::Date date) const;

    // "100 Signups".
    QString title(const MeasuredGoal& goal) const;
    QString title(const ManualOutcome& outcome) const;
    // "Mar 3, 2025 – Jun 1, 2025".
    QString period(QSCore::Date start, QSCore::Date end) const;
    // "Through Mar 9, 2025 · Entered by hand · Stripe".
    QString latestLine(const GoalReading& reading) const;
    // "40 · Mar 9, 2025 · Stripe".
    QString historyEntry(const GoalReading& reading) const;
    // "Mar 3, 2025 – Mar 9, 2025 · Entered by hand · Plausible".
    QString outcomeLine(const ManualOutcome& outcome) const;
    // "2025-03-01: 4 clicks · 90 impressions".
    QString dayLine(const SearchDay& day) const;
    // "sc-domain:example.com · 2025-02-01 to 2025-02-28, Pacific time · Fetched Mar 3, 2025, 2:05 PM".
    QString reportLine(const SearchReport& report) const;

    QString deleteGoalMessage(const MeasuredGoal& goal) const;
    QString deleteOutcomeMessage(const ManualOutcome& outcome) const;

private:
    QLocale m_locale;
    QTimeZone m_zone;
};

} // namespace Quillstar
