#pragma once

#include "core/date.h"
#include "research/research_finding.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace Quillstar {

// A product's findings as the Channels tab lists them: newest run first, a
// run's findings in the order the AI gave them, split by the user's decision.
struct ChannelGroups {
    static constexpr auto toReviewTitle = "To review";
    static constexpr auto plannedTitle = "Selected for plan";
    static constexpr auto laterTitle = "Consider later";

    QList<ResearchFinding> toReview;
    QList<ResearchFinding> planned;
    QList<ResearchFinding> later;
    QList<ResearchFinding> notRelevant;

    // `findings` are the product's, in the research store's order.
    static ChannelGroups make(const QList<ResearchFinding>& findings);

    bool isEmpty() const { return toReview.isEmpty() && planned.isEmpty() && later.isEmpty() && notRelevant.isEmpty(); }
    // "To review (3)".
    static QString groupTitle(const QString& title, qsizetype count);
    // "Not relevant (2)".
    static QString notRelevantTitle(qsizetype count);

    // What "Add Channel" opens the editor on: already selected for the plan.
    static ResearchFinding newFinding(const QUuid& productID, QSCore::Date now);
};

} // namespace Quillstar
