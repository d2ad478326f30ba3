/*
 * Finds the product's first stored goal, takes its latest reading, and builds the bar's fraction
 * and a locale-formatted label such as "0 of 100 Signups".
 */
#include "goal_bar.h"

#include "core/locale_text.h"

#include "measurements/goal_progress.h"
#include "measurements/measurement_store.h"

namespace Quillstar::GoalBar {

namespace {

const QString of_ = QStringLiteral(" of ");

} // namespace

std::optional<Progress> of(const QUuid& productID, const MeasurementStore& measurements, const QLocale& locale)
{
    const QList<MeasuredGoal>& goals = measurements.data().goals;
    // Only the first goal with this product's ID counts; any later ones are ignored.
    const auto goal = std::find_if(goals.cbegin(), goals.cend(), [&](const MeasuredGoal& g) { return g.productID == productID; });
    if (goal == goals.cend())
        return std::nullopt;
    const auto latest = measurements.latestReading(*goal);
    // With no reading, the value is 0: a target of 100 labels as "0 of 100 <metric>".
    const double value = latest ? latest->value : 0;
    return Progress{GoalProgress::fraction(value, goal->target),
                    QSCore::LocaleText::number(value, locale) + of_ + QSCore::LocaleText::number(goal->target, locale)
                        + QLatin1Char(' ') + goal->metric};
}

} // namespace Quillstar::GoalBar
