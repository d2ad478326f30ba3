#pragma once

#include "core/date.h"
#include "data/growth_action.h"

#include <QList>
#include <QString>

namespace Quillstar {

// What the Plan tab shows of one product's actions at one moment: the open
// sections in their order, the completed group and the Make a Post menu.
namespace PlanSections {

struct Section {
    ActionTiming timing = ActionTiming::overdue;
    QString title;
    QList<GrowthAction> actions; // in section order

    bool operator==(const Section&) const = default;
};

struct Grouping {
    QList<Section> open;            // overdue, this week, upcoming, not scheduled; empty ones left out
    QList<GrowthAction> completed;  // latest completion first
    int openCount = 0;
    bool hasOverdue = false;

    bool operator==(const Grouping&) const = default;
};

// "Overdue", "This week", "Upcoming" or "Not scheduled".
QString sectionTitle(ActionTiming timing);
// "Completed (3)".
QString completedTitle(qsizetype count);

// Every action's timing is decided once, at `now`.
Grouping group(const QList<GrowthAction>& actions, QSCore::Date now);

// The Make a Post menu lists at most this many actions in each section.
inline constexpr qsizetype menuSectionLimit = 8;

struct MenuEntry {
    GrowthAction action;
    QString text; // the title, with " (open post)" when the action has a post

    bool operator==(const MenuEntry&) const = default;
};

struct PostMenu {
    QList<MenuEntry> social; // "For a social action"
    QList<MenuEntry> other;  // "From another action"

    bool operator==(const PostMenu&) const = default;
};

// Only unfinished actions; each in one section at most; each section cut to
// its first eight.
PostMenu postMenu(const QList<GrowthAction>& actions);

} // namespace PlanSections

} // namespace Quillstar
