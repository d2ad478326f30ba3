#pragma once

#include "data/growth_action.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// What the action editor decides without a widget: its texts, the week and
// priority choices, when it may confirm, and the record it hands on.
namespace ActionEditorRules {

inline constexpr int width = 560;
inline constexpr int height = 600;

QString title(bool isNew);        // "New Action" / "Edit Action"
QString confirmText(bool isNew);  // "Add Action" / "Save"
QString deleteQuestion();         // "Delete this action?"

// A picker choice: its text and the value it stands for (nothing: "Not set").
struct Choice {
    QString text;
    std::optional<qint64> value;

    bool operator==(const Choice&) const = default;
};

// "Not set", "Week 1" … "Week 4".
const QList<Choice>& weekChoices();
// "Not set", "High", "Medium", "Low" for nothing, 1, 2, 3.
const QList<Choice>& priorityChoices();
// The index of the choice that stands for the value; nothing for a value no
// choice stands for (one read from a file), which the picker then shows unselected.
std::optional<int> choiceIndex(const QList<Choice>& choices, const std::optional<qint64>& value);

// The title holds something other than white space.
bool canConfirm(const GrowthAction& action);
// The record to save: the title trimmed at both ends, every other field as typed.
GrowthAction confirmed(GrowthAction action);

} // namespace ActionEditorRules

} // namespace Quillstar
