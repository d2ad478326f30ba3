#pragma once

#include "data/growth_action.h"

#include <QList>
#include <QUuid>

namespace Quillstar {

// The proposals of one plan run, waiting for the user's review. Every run
// has a new id, so each one opens a review of its own.
struct PlanPreview {
    QUuid id;
    QUuid productID;
    QList<GrowthAction> actions; // not saved anywhere yet

    bool operator==(const PlanPreview&) const = default;
};

} // namespace Quillstar
