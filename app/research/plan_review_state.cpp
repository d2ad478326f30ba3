/*
 * Holds the review sheet's data: a copy of the preview's proposals that edits replace by id, and
 * the set of selected ids, which starts with every proposal. `chosen` and `invalid` read both
 * together, so unticking a proposal keeps its edits and ticking it again brings them back.
 */
#include "plan_review_state.h"

#include "research_finding.h"

namespace Quillstar {

PlanReviewState::PlanReviewState(const PlanPreview& preview) : m_proposals(preview.actions)
{
    for (const GrowthAction& proposal : m_proposals)
        m_selected.insert(proposal.id);
}

void PlanReviewState::update(const GrowthAction& proposal)
{
    // Replaces only the first proposal with a matching id, then stops.
    for (GrowthAction& stored : m_proposals) {
        if (stored.id == proposal.id) {
            stored = proposal;
            return;
        }
    }
}

void PlanReviewState::setSelected(const QUuid& id, bool selected)
{
    if (selected)
        m_selected.insert(id);
    else
        m_selected.remove(id);
}

QString PlanReviewState::confirmTitle() const
{
    return QStringLiteral("Add %1 to Plan").arg(m_selected.size());
}

// A blank title blocks confirming only on a selected proposal. Trimming makes a title of only
// spaces count as blank.
bool PlanReviewState::invalid() const
{
    if (m_selected.isEmpty())
        return true;
    for (const GrowthAction& proposal : m_proposals)
        if (m_selected.contains(proposal.id) && proposal.title.trimmed().isEmpty())
            return true;
    return false;
}

QList<GrowthAction> PlanReviewState::chosen() const
{
    QList<GrowthAction> result;
    for (const GrowthAction& proposal : m_proposals)
        if (m_selected.contains(proposal.id))
            result.append(proposal);
    return result;
}

QString PlanReviewState::includeLabel(const GrowthAction& proposal)
{
    return QStringLiteral("Include ") + proposal.title;
}

// Empty both when no link is stored and when the stored one fails the usable-link test.
std::optional<QString> PlanReviewState::sourceLink(const GrowthAction& proposal)
{
    if (proposal.sourceURL && ResearchFinding::usableURL(*proposal.sourceURL))
        return *proposal.sourceURL;
    return std::nullopt;
}

} // namespace Quillstar
