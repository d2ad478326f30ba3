/*
 * Turns a plan's proposed items into new growth actions. At most maxProposals items are read, and
 * those with blank titles are dropped. Week and priority are kept only within the pickers' ranges,
 * and a source URL only when it is among the allowed sources. An email draft gains the product
 * link unless it already names one of the known links.
 */
#include "plan_output.h"

#include "core/uuid.h"

namespace Quillstar {

namespace {

const QString lookHere = QStringLiteral("You can take a look here: ");

// The match is a case-insensitive substring test on the untrimmed draft.
bool mentionsAny(const QString& draft, const QString& productLink, const QStringList& otherLinks)
{
    if (draft.contains(productLink, Qt::CaseInsensitive))
        return true;
    for (const QString& link : otherLinks)
        if (draft.contains(link, Qt::CaseInsensitive))
            return true;
    return false;
}

QString withProductLink(const QString& draft, const std::optional<QString>& productLink, const QStringList& otherLinks)
{
    const QString trimmed = draft.trimmed();
    // In these cases the draft comes back as given, untrimmed; otherwise, for example, "Hi\n"
    // becomes "Hi", a blank line, then the sentence and the link.
    if (!productLink || trimmed.isEmpty() || mentionsAny(draft, *productLink, otherLinks))
        return draft;
    return trimmed + QStringLiteral("\n\n") + lookHere + *productLink;
}

} // namespace

QList<GrowthAction> PlanOutput::proposals(const QUuid& productID, const QSet<QString>& allowedSources,
                                          const std::optional<QString>& productLink, const QStringList& otherLinks,
                                          const std::function<QSCore::Date()>& now) const
{
    QList<GrowthAction> result;
    // With fewer items than maxProposals, all of them are read.
    for (const Item& item : actions.first(std::min(actions.size(), maxProposals))) {
        if (item.title.trimmed().isEmpty())
            continue;
        GrowthAction action;
        // Each action gets a fresh id and its own call to now.
        action.id = QSCore::newUuid();
        action.productID = productID;
        action.title = item.title;
        action.channel = item.channel;
        action.notes = item.reason;
        action.createdAt = now();
        // Out-of-range values leave the field absent, which the pickers show as "Not set".
        if (item.week >= 1 && item.week <= 4)
            action.week = item.week;
        if (item.priority >= 1 && item.priority <= 3)
            action.priority = item.priority;
        // A missing isEmailDraft counts as false, so the draft is kept as written.
        action.draft = item.isEmailDraft.value_or(false) ? withProductLink(item.draft, productLink, otherLinks)
                                                         : item.draft;
        if (allowedSources.contains(item.sourceURL))
            action.sourceURL = item.sourceURL;
        action.delegatable = item.delegatable;
        result.append(std::move(action));
    }
    return result;
}

} // namespace Quillstar
