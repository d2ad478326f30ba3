/*
 * Builds the Results tab's strings from the locale and time zone held by each ResultsText.
 * Numbers, percents and dates go through the shared locale helpers. The longer lines join those
 * pieces with fixed separators, passing the metric, source and report texts through exactly as
 * they are stored.
 */
#include "results_text.h"

#include "core/locale_text.h"

namespace Quillstar {

QString ResultsText::number(double value) const
{
    return QSCore::LocaleText::number(value, m_locale);
}

QString ResultsText::percent(double fraction) const
{
    return QSCore::LocaleText::percent(fraction, m_locale);
}

QString ResultsText::shortDate(QSCore::Date date) const
{
    return QSCore::LocaleText::date(date, m_locale, m_zone);
}

QString ResultsText::dateAndTime(QSCore::Date date) const
{
    // The instant is moved into the chosen zone before its clock time is taken, so the time agrees
    // with the date that shortDate writes for the same zone.
    const QTime time = date.toDateTime().toTimeZone(m_zone).time();
    // The C locale writes no short time of its own (it keeps the seconds): English stands in, as for dates.
    const QLocale clock = m_locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : m_locale;
    return shortDate(date) + QStringLiteral(", ") + clock.toString(time, QLocale::ShortFormat);
}

QString ResultsText::title(const MeasuredGoal& goal) const
{
    return number(goal.target) + u' ' + goal.metric;
}

QString ResultsText::title(const ManualOutcome& outcome) const
{
    return number(outcome.value) + u' ' + outcome.metric;
}

QString ResultsText::period(QSCore::Date start, QSCore::Date end) const
{
    return shortDate(start) + QStringLiteral(" \u2013 ") + shortDate(end);
}

QString ResultsText::latestLine(const GoalReading& reading) const
{
    // enteredByHand already carries a spaced dot on each side, so the source is appended directly
    // after it.
    return QStringLiteral("Through ") + shortDate(reading.through) + QString::fromUtf8(enteredByHand) + reading.source;
}

QString ResultsText::historyEntry(const GoalReading& reading) const
{
    const QString dot = QStringLiteral(" \u00b7 ");
    return number(reading.value) + dot + shortDate(reading.through) + dot + reading.source;
}

QString ResultsText::outcomeLine(const ManualOutcome& outcome) const
{
    return period(outcome.start, outcome.end) + QString::fromUtf8(enteredByHand) + outcome.source;
}

QString ResultsText::dayLine(const SearchDay& day) const
{
    // The day's date is written exactly as the report holds it, not reformatted for the locale
    // like the other dates here.
    return day.date + QStringLiteral(": ") + number(day.clicks) + QStringLiteral(" clicks \u00b7 ")
        + number(day.impressions) + QStringLiteral(" impressions");
}

QString ResultsText::reportLine(const SearchReport& report) const
{
    // The report's start and end are copied as stored; only the fetch time passes through
    // dateAndTime in the user's zone.
    return report.property + QStringLiteral(" \u00b7 ") + report.start + QStringLiteral(" to ") + report.end
        + QStringLiteral(", Pacific time \u00b7 Fetched ") + dateAndTime(report.fetchedAt);
}

QString ResultsText::deleteGoalMessage(const MeasuredGoal& goal) const
{
    // The message opens with the goal's listed title, e.g. "100 Signups and its recorded progress
    // will be deleted. This cannot be undone."
    return title(goal) + QString::fromLatin1(deleteGoalTail);
}

QString ResultsText::deleteOutcomeMessage(const ManualOutcome& outcome) const
{
    return title(outcome) + QString::fromLatin1(deleteOutcomeTail);
}

} // namespace Quillstar
