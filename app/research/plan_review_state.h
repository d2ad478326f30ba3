#pragma once

#include "plan_preview.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

namespace Quillstar {

// The plan review sheet without its widgets: the proposals of one plan run as
// the user edits them, and which of them are chosen. Everything starts chosen.
class PlanReviewState {
public:
    static constexpr auto title = "Review Plan";
    static constexpr int width = 640;
    static constexpr int height = 660;
    static constexpr auto titlePlaceholder = "Action";
    static constexpr auto channelTitle = "Channel";
    static constexpr auto whyTitle = "Why";
    static constexpr auto draftTitle = "Draft";
    static constexpr auto weekTitle = "Week";
    static constexpr auto priorityTitle = "Priority";
    static constexpr auto sourceTitle = "Research source";

    explicit PlanReviewState(const PlanPreview& preview);

    const QList<GrowthAction>& proposals() const { return m_proposals; }
    // Edits one proposal in place; an unknown id changes nothing.
    void update(const GrowthAction& proposal);

    bool isSelected(const QUuid& id) const { return m_selected.contains(id); }
    void setSelected(const QUuid& id, bool selected);
    qsizetype selectedCount() const { return m_selected.size(); }

    // "Add 4 to Plan".
    QString confirmTitle() const;
    // Nothing chosen, or a chosen proposal whose title is blank.
    bool invalid() const;
    // The chosen proposals in their order, with every edit, titles as typed.
    QList<GrowthAction> chosen() const;

    // "Include " and the title: the checkbox's accessible name.
    static QString includeLabel(const GrowthAction& proposal);
    // The address "Research source" opens: only one that passes the
    // usable-link test, since a proposal's link may come from findings
    // restored from a file that nobody checked.
    static std::optional<QString> sourceLink(const GrowthAction& proposal);

private:
    QList<GrowthAction> m_proposals;
    QSet<QUuid> m_selected;
};

} // namespace Quillstar
