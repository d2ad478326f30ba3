#pragma once

#include "measurements/measured_goal.h"
#include "kit/card.h"

#include <functional>

class QPushButton;
class QToolButton;

namespace Quillstar {

class DisclosureGroup;
class MeasurementStore;
class ResultsText;

// One goal on the Results tab: its title and period, the latest total
// against the target with a bar, the latest reading and, from two readings
// on, the history.
class GoalCard : public Card {
    Q_OBJECT

public:
    static constexpr auto recordProgressTitle = "Record Progress";
    static constexpr auto noProgress = "No progress recorded";
    static constexpr auto historyTitle = "History";

    GoalCard(const MeasuredGoal& goal, const MeasurementStore& store, const ResultsText& text,
             std::function<void()> recordProgress, std::function<void()> remove, QWidget* parent = nullptr);

    const MeasuredGoal& goal() const { return m_goal; }
    // The share of the bar that is filled, 0…1.
    double progress() const { return m_progress; }
    QPushButton* recordButton() const { return m_record; }
    QToolButton* deleteButton() const { return m_delete; }
    // Nothing for a goal with fewer than two readings.
    DisclosureGroup* history() const { return m_history; }

private:
    MeasuredGoal m_goal;
    double m_progress = 0;
    QPushButton* m_record;
    QToolButton* m_delete;
    DisclosureGroup* m_history = nullptr;
};

// The icon-only, borderless "Delete" button of a goal or a result.
QToolButton* trashButton(const QString& help, const QString& accessibleLabel);

} // namespace Quillstar
