#pragma once

#include "core/date.h"
#include "data/growth_action.h"
#include "data/product.h"
#include "research/research_finding.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace Quillstar {

// What the overview and the sidebar count, worked out from the stores' lists
// each time they are shown. A large work folder holds tens of thousands of
// actions: the lists here point into the store's own list instead of copying
// it, and are good until that store changes.
namespace OverviewFigures {

// The Next actions list shows this many rows at most.
inline constexpr int nextActionLimit = 8;

struct Figures {
    int openActions = 0;
    int dueNow = 0;             // open and overdue or due this week
    int channelsToReview = 0;   // findings of any product waiting for review
    int completedInSevenDays = 0;

    bool operator==(const Figures&) const = default;
};

struct ProductCounts {
    int open = 0;
    int done = 0;
    int channels = 0; // findings selected for the plan
    int toReview = 0; // findings waiting for review

    bool operator==(const ProductCounts&) const = default;
};

using ActionRefs = QList<const GrowthAction*>;

// The actions, in stored order, that are not complete and belong to a product
// that still exists.
ActionRefs openActions(const QList<Product>& products, const QList<GrowthAction>& actions);

// The sort rank of a timing: overdue, this week, unscheduled, upcoming.
int timingRank(ActionTiming timing);

// The open actions in the order they should be done: by timing rank, then in
// the order of `OpenActionOrder` (priority, none counting as 99, then creation
// time; priority 99 and none keep their stored order).
ActionRefs nextActions(const ActionRefs& open, QSCore::Date now);

// The four figures at `now` (the week is the 604,800 seconds before it).
// "Completed in 7 days" counts every action of `actions` whose completion
// time is in that span or later, and "Channels to review" every new finding,
// whether or not its product still exists.
Figures figures(const ActionRefs& open, const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings,
                QSCore::Date now);

// Every product's actions that are open and done, and its findings selected
// for the plan and waiting for review, in one pass over each list; a product
// with neither has no entry.
QHash<QUuid, ProductCounts> productCounts(const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings = {});

// The host of a product's website, when the text is an address with one.
std::optional<QString> websiteHost(const QString& website);

} // namespace OverviewFigures

} // namespace Quillstar
