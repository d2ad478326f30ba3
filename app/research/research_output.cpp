/*
 * Filters the AI's decoded research answer into new findings; each kept item gets a fresh id, the
 * product, the date and the status new.
 */
#include "research_output.h"

#include "core/uuid.h"

namespace Quillstar {

QList<ResearchFinding> ResearchOutput::validFindings(const QUuid& productID, QSCore::Date date) const
{
    QList<ResearchFinding> result;
    for (const Item& item : findings) {
        // A name made only of spaces counts as empty, so the item is dropped.
        if (item.name.trimmed().isEmpty() || !ResearchFinding::usableURL(item.sourceURL))
            continue;
        result.append({QSCore::newUuid(), productID, item.name, item.kind, item.audience, item.reason, item.approach,
                       item.rules, item.sourceURL, date, ResearchStatus::new_});
    }
    return result;
}

} // namespace Quillstar
