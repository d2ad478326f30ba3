/*
 * Builds picker choices led by a valueless "Not set" entry and finds a stored value's position
 * among them.
 */
#include "plan_choices.h"

namespace Quillstar::PlanChoices {

namespace {

const QString notSet = QStringLiteral("Not set");

} // namespace

QList<Choice> weeks()
{
    // Week values 1 to 4 match their titles.
    QList<Choice> result{{notSet, std::nullopt}};
    for (qint64 week = 1; week <= 4; ++week)
        result.append({QStringLiteral("Week %1").arg(week), week});
    return result;
}

QList<Choice> priorities()
{
    return {
        {notSet, std::nullopt},
        {QStringLiteral("High"), 1},
        {QStringLiteral("Medium"), 2},
        {QStringLiteral("Low"), 3},
    };
}

// The first match wins; nullopt finds "Not set", and an unoffered value such as 7 falls back to 0.
qsizetype indexOf(const QList<Choice>& choices, std::optional<qint64> value)
{
    for (qsizetype index = 0; index < choices.size(); ++index)
        if (choices[index].value == value)
            return index;
    return 0;
}

} // namespace Quillstar::PlanChoices
