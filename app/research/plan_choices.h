#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// The week and priority pickers wherever the user plans an action: "Not set"
// makes the field absent, every other choice stores its number.
namespace PlanChoices {

struct Choice {
    QString title;
    std::optional<qint64> value;

    bool operator==(const Choice&) const = default;
};

// "Not set", "Week 1" … "Week 4".
QList<Choice> weeks();
// "Not set", "High", "Medium", "Low".
QList<Choice> priorities();

// The position of a stored value among the choices; "Not set" (0) for an
// absent value or one no choice offers.
qsizetype indexOf(const QList<Choice>& choices, std::optional<qint64> value);

} // namespace PlanChoices

} // namespace Quillstar
