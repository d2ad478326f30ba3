/*
 * Converts between a stored goal version and the five-text GoalDraft, copying the texts unchanged
 * in both directions. fromDraft takes the identity, version and dates from its caller.
 */
#include "product_goal.h"

namespace QSCore {

ProductGoal ProductGoal::fromDraft(const QUuid& id, const QUuid& productID, qint64 version, const GoalDraft& draft,
                                   std::optional<Date> confirmedAt, Date createdAt)
{
    return {id,
            productID,
            version,
            draft.purpose,
            draft.targetUsers,
            draft.successLooksLike,
            draft.longTermDirection,
            draft.constraints,
            confirmedAt,
            createdAt};
}

GoalDraft ProductGoal::draft() const
{
    return {purpose, targetUsers, successLooksLike, longTermDirection, constraints};
}

} // namespace QSCore
