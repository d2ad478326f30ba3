#pragma once

#include "core/date.h"
#include "measurements/goal_reading.h"
#include "measurements/measured_goal.h"

#include <QDate>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace Quillstar {

// What the "Record Progress" sheet holds for one goal while the user types.
struct ReadingEditorForm {
    static constexpr auto title = "Record Progress";
    static constexpr auto confirmTitle = "Save";
    static constexpr auto totalLabel = "Total ";
    static constexpr auto footerLead = "Enter the total since ";
    static constexpr auto footerTail = ", not the change since the last entry.";

    MeasuredGoal goal;
    QString value;
    QSCore::Date date;
    QString source;
    QString note;

    // Midnight today, brought into the goal's period.
    static ReadingEditorForm make(const MeasuredGoal& goal, QSCore::Date now, const QTimeZone& zone);

    // "Total " and the goal's metric.
    QString valueLabel() const;

    // The days the picker offers, both ends included; nothing for a goal
    // (read from a file) that ends before it starts, whose date is then
    // shown without a range.
    struct Days {
        QDate first;
        QDate last;
    };
    std::optional<Days> days(const QTimeZone& zone) const;
    // Picks a day: the same time of day on it, kept within the goal's period.
    void pickDay(QDate day, const QTimeZone& zone);

    bool showsValueHint() const;
    bool canConfirm() const;
    // A reading with a new id, recorded now; nothing while the input is not acceptable.
    std::optional<GoalReading> reading(QSCore::Date now) const;
};

} // namespace Quillstar
