#pragma once

#include "companion/tessaryn_handoff_status.h"
#include "core/date.h"
#include "data/growth_action.h"

#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// What an action row shows and offers, worked out from the action alone.
namespace ActionRowContent {

struct Link {
    QString label; // "Campaign link", "Published work" or "Research source"
    QString url;   // as stored

    bool operator==(const Link&) const = default;
};

// The action's links that pass the usable-link test, in their fixed order;
// the stored text is tested untrimmed.
QList<Link> links(const GrowthAction& action);
// Notes (even a blank), a non-empty draft, a usable link or a history event.
bool hasDetails(const GrowthAction& action);
// An action with a post, or an unfinished one whose channel or title names a platform.
bool offersPost(const GrowthAction& action);

enum class Dot { red, orange, grey };
struct PriorityChip {
    QString text;
    Dot dot = Dot::grey;

    bool operator==(const PriorityChip&) const = default;
};
// "High", "Medium" or "Low"; nothing for any other priority.
std::optional<PriorityChip> priorityChip(const std::optional<qint64>& priority);

// "Mar 2 – Mar 8" for an unfinished action with a due week.
std::optional<QString> dueText(const GrowthAction& action);
// "Completed Mar 9, 2025" for a complete action with a completion time.
std::optional<QString> completedText(const GrowthAction& action);
// "Completed · Mar 9, 2025, 9:41 AM", one line per history event in stored order.
QList<QString> historyLines(const GrowthAction& action);

// The main button's help text and accessible hint.
QString mainHelp(bool hasDetails, bool expanded);
QString mainHint(bool hasDetails, bool expanded);

// The post button's text ("Make the Post" / "Open Post") and accessible name.
QString postButtonText(const GrowthAction& action);
QString postButtonName(const GrowthAction& action);
// The context menu's post entry: "Make the Post…" / "Open Post…".
QString postMenuText(const GrowthAction& action);
// "Make a Post from This" is offered in the details.
bool offersPostFromDetails(const GrowthAction& action);

struct HandoffButton {
    QString text;
    QString symbol;
    QString help;
    QString accessibleName;

    bool operator==(const HandoffButton&) const = default;
};
// The button on the row's line that hands the action to Tessaryn: only for an
// unfinished action its coding agents could do that was not handed over yet.
// It invites sending while Tessaryn is here, else says what Tessaryn could do.
std::optional<HandoffButton> handoffButton(const GrowthAction& action, bool delegatable, bool tessarynAvailable,
                                           const std::optional<TessarynHandoffStatus>& status);

} // namespace ActionRowContent

} // namespace Quillstar
