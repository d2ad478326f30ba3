/*
 * Checks that qHash on domain records covers the same fields equality compares, so equal records
 * hash alike and a change to any field hashes differently. That includes optional fields, nested
 * records and lists. QSet shows the records work as set members, with duplicates merged.
 */
#include "domain/competitor.h"
#include "domain/metric_sync_state.h"
#include "domain/opportunity.h"
#include "core/record_hash.h"
#include "domain/roadmap_item.h"
#include "core/uuid.h"
#include "domain/work_outcome.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace QSCore;

TEST(RecordHash, CoversEveryFieldAsEqualityDoes)
{
    const RoadmapItem item{newUuid(), newUuid(), WorkStage::shipped, Date{1}, Date{2}, newUuid()};
    RoadmapItem otherRelease = item;
    otherRelease.releaseID = newUuid();
    RoadmapItem noRelease = item;
    // Both a different release and an unset one must hash differently from the original.
    noRelease.releaseID.reset();
    EXPECT_EQ(qHash(item, 0), qHash(RoadmapItem(item), 0));
    EXPECT_NE(qHash(item, 0), qHash(otherRelease, 0));
    EXPECT_NE(qHash(item, 0), qHash(noRelease, 0));
    // Four inserts with one duplicate leave three members.
    EXPECT_EQ((QSet<RoadmapItem>{item, item, otherRelease, noRelease}).size(), 3);

    // Nested records and lists count too.
    Competitor competitor;
    competitor.sources = {{QStringLiteral("a"), QStringLiteral("https://a.app"), std::nullopt}};
    Competitor official = competitor;
    // The nested source's optional changes from unset to false, and the outer hash must change
    // with it.
    official.sources[0].isOfficial = false;
    EXPECT_NE(qHash(competitor, 0), qHash(official, 0));

    Opportunity opportunity;
    Opportunity withEmptyQuotes = opportunity;
    // An empty list in the optional differs from an unset one.
    withEmptyQuotes.reviewQuotes = QList<ReviewQuote>{};
    EXPECT_NE(qHash(opportunity, 0), qHash(withEmptyQuotes, 0));

    // Records whose headers bring the hash along can be set members directly.
    const MetricSyncState synced{newUuid(), newUuid(), Date{3}, std::nullopt};
    MetricSyncState failed = synced;
    // An empty string held in the optional is not the same as no value, so the set keeps two
    // members.
    failed.lastError = QString();
    EXPECT_EQ((QSet<MetricSyncState>{synced, failed, synced}).size(), 2);
    const WorkOutcome outcome{newUuid(), newUuid(), OutcomeVerdict::noChange, QString(), 5, 5, std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt, Date{4}};
    WorkOutcome measuredShares = outcome;
    // 0.0 held in the optional must hash apart from unset.
    measuredShares.problemShareBefore = 0.0;
    EXPECT_NE(qHash(outcome, 0), qHash(measuredShares, 0));
}
