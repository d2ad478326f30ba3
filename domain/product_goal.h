#pragma once

#include "core/date.h"
#include "domain/goal_draft.h"
#include "core/json_codec.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace QSCore {

// One version of a product's goal.
struct ProductGoal {
    QUuid id;
    QUuid productID;
    qint64 version = 0;
    QString purpose;
    QString targetUsers;
    QString successLooksLike;
    QString longTermDirection;
    QString constraints;
    std::optional<Date> confirmedAt; // unset while the owner has not confirmed it
    Date createdAt;

    // A goal version whose five texts are the draft's, unchanged.
    static ProductGoal fromDraft(const QUuid& id, const QUuid& productID, qint64 version, const GoalDraft& draft,
                                 std::optional<Date> confirmedAt, Date createdAt);
    GoalDraft draft() const;

    bool operator==(const ProductGoal&) const = default;
    static constexpr const char* jsonName = "ProductGoal";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("version", r.version);
        f("purpose", r.purpose);
        f("targetUsers", r.targetUsers);
        f("successLooksLike", r.successLooksLike);
        f("longTermDirection", r.longTermDirection);
        f("constraints", r.constraints);
        f("confirmedAt", r.confirmedAt);
        f("createdAt", r.createdAt);
    }
};

} // namespace QSCore
