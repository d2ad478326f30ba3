#pragma once

#include "domain/recommendation.h"

#include <QList>
#include <QUuid>

namespace QSCore::PriorityOrder {

// Ranked recommendations first, by rank; then the rest, most useful to users
// first and, among equals, newest first. Ties keep their input order.
QList<Recommendation> sorted(const QList<Recommendation>& recommendations);

// The list with `moved` once, directly before the first `before`; unchanged
// when the two are equal or either is missing.
QList<QUuid> moving(const QUuid& moved, const QUuid& before, const QList<QUuid>& order);

} // namespace QSCore::PriorityOrder
