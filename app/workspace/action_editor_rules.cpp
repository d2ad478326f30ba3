/*
 * Supplies the action editor's fixed texts, its week and priority choices, and the confirm test
 * and trimmed record for a working copy. The choice lists are built once and returned by
 * reference.
 */
#include "action_editor_rules.h"

namespace Quillstar::ActionEditorRules {

namespace {

const QString newTitle = QStringLiteral("New Action");
const QString editTitle = QStringLiteral("Edit Action");
const QString addText = QStringLiteral("Add Action");
const QString saveText = QStringLiteral("Save");
const QString deleteText = QStringLiteral("Delete this action?");
const QString notSet = QStringLiteral("Not set");
const QString weekLeadIn = QStringLiteral("Week ");

} // namespace

QString title(bool isNew) { return isNew ? newTitle : editTitle; }
QString confirmText(bool isNew) { return isNew ? addText : saveText; }
QString deleteQuestion() { return deleteText; }

const QList<Choice>& weekChoices()
{
    // Built on the first call and kept for the program's life, so callers may hold the reference.
    // Index 0 is "Not set", then "Week 1" (1) through "Week 4" (4).
    static const QList<Choice> choices = [] {
        QList<Choice> list{{notSet, std::nullopt}};
        for (qint64 week = 1; week <= 4; ++week)
            list.append({weekLeadIn + QString::number(week), week});
        return list;
    }();
    return choices;
}

const QList<Choice>& priorityChoices()
{
    static const QList<Choice> choices{
        {notSet, std::nullopt},
        {QStringLiteral("High"), 1},
        {QStringLiteral("Medium"), 2},
        {QStringLiteral("Low"), 3},
    };
    return choices;
}

// Compares whole optionals, so an absent value finds "Not set" at 0 and a stored week of 7 finds
// nothing.
std::optional<int> choiceIndex(const QList<Choice>& choices, const std::optional<qint64>& value)
{
    for (int i = 0; i < choices.size(); ++i) {
        if (choices[i].value == value)
            return i;
    }
    return std::nullopt;
}

bool canConfirm(const GrowthAction& action) { return !action.title.trimmed().isEmpty(); }

GrowthAction confirmed(GrowthAction action)
{
    action.title = action.title.trimmed();
    return action;
}

} // namespace Quillstar::ActionEditorRules
