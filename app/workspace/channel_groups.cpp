/*
 * Sorts a product's findings newest first and splits them into four lists by status. The static
 * helpers give the tab its group titles and the template for a new finding.
 */
#include "channel_groups.h"

#include <algorithm>

namespace Quillstar {

ChannelGroups ChannelGroups::make(const QList<ResearchFinding>& findings)
{
    QList<ResearchFinding> sorted = findings;
    // stable_sort keeps findings with equal seconds in their input order, so one run's findings
    // stay in the order they were stored. The `>` comparison puts later times first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ResearchFinding& a, const ResearchFinding& b) {
        return a.researchedAt.seconds > b.researchedAt.seconds;
    });
    ChannelGroups groups;
    for (const ResearchFinding& finding : sorted) {
        switch (finding.status) {
        case ResearchStatus::new_:
            groups.toReview.append(finding);
            break;
        case ResearchStatus::planned:
            groups.planned.append(finding);
            break;
        case ResearchStatus::later:
            groups.later.append(finding);
            break;
        case ResearchStatus::notRelevant:
            groups.notRelevant.append(finding);
            break;
        }
    }
    return groups;
}

QString ChannelGroups::groupTitle(const QString& title, qsizetype count)
{
    return QStringLiteral("%1 (%2)").arg(title).arg(count);
}

QString ChannelGroups::notRelevantTitle(qsizetype count)
{
    return QStringLiteral("Not relevant (%1)").arg(count);
}

ResearchFinding ChannelGroups::newFinding(const QUuid& productID, QSCore::Date now)
{
    ResearchFinding finding;
    // A fresh id is made on each call, so two new findings never share one.
    finding.id = QUuid::createUuid();
    finding.productID = productID;
    finding.kind = QStringLiteral("Community");
    finding.rules = QStringLiteral("Unknown");
    finding.researchedAt = now;
    finding.status = ResearchStatus::planned;
    return finding;
}

} // namespace Quillstar
