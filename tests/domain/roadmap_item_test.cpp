/*
 * Exercises RoadmapItem and Release. measurableAt is shippedAt plus 28 days counted in seconds,
 * whatever the stage, and absent when nothing has shipped. The JSON form leaves out unset
 * optionals, round-trips, and rejects an unknown stage. Release always writes notes, even when
 * empty, and decoding needs both notes and isApproximate.
 */
#include "domain/roadmap_item.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"
#include "tests/support/test_dates.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Fresh lineage and product ids, with no start time and no release; only stage and shippedAt vary
// between calls.
RoadmapItem item(WorkStage stage, std::optional<Date> shippedAt)
{
    return {newUuid(), newUuid(), stage, std::nullopt, shippedAt, std::nullopt};
}

} // namespace

TEST(RoadmapItem, MeasurableFourWeeksAfterShippingWhateverTheStageOrZone)
{
    // 2025-03-01 to 2025-03-29 spans the start of summer time in New York and
    // Berlin; the window is plain seconds, so the wall-clock hour shifts there.
    EXPECT_EQ(item(WorkStage::shipped, utc(2025, 3, 1, 12)).measurableAt(), utc(2025, 3, 29, 12));
    // 20 October plus 28 days is 17 November at the same UTC hour, and a planned item still gets a
    // date.
    EXPECT_EQ(item(WorkStage::planned, utc(2025, 10, 20, 12)).measurableAt(), utc(2025, 11, 17, 12));
    EXPECT_FALSE(item(WorkStage::shipped, std::nullopt).measurableAt());
    const QDateTime shipped = utc(2025, 3, 1, 12).toDateTime().toTimeZone(QTimeZone("America/New_York"));
    const QDateTime measurable =
        item(WorkStage::inProgress, utc(2025, 3, 1, 12)).measurableAt()->toDateTime().toTimeZone(
            QTimeZone("America/New_York"));
    // The same UTC hour reads one hour later in New York once summer time has begun, because the
    // 28 days are added as seconds, not local days.
    EXPECT_EQ(shipped.time().hour() + 1, measurable.time().hour());
}

TEST(RoadmapItem, JsonForms)
{
    const RoadmapItem bare = item(WorkStage::inProgress, std::nullopt);
    const QJsonObject object = jsonObject(bare);
    // QJsonObject::keys comes back sorted, and the three unset optionals are left out, so only
    // these three keys remain.
    EXPECT_EQ(object.keys(), (QStringList{"lineageID", "productID", "stage"}));
    EXPECT_EQ(object.value("stage").toString(), QStringLiteral("inProgress"));
    EXPECT_EQ(fromObject<RoadmapItem>(object), bare);
    // id() is the lineage id, not a separate field.
    EXPECT_EQ(bare.id(), bare.lineageID);
    EXPECT_EQ(displayName(WorkStage::inProgress), QStringLiteral("In progress"));
    EXPECT_EQ(allCases<WorkStage>.size(), 3u);
    EXPECT_THROW(fromObject<RoadmapItem>(with(object, "stage", "done")), Json::DecodeError);

    RoadmapItem full = bare;
    full.startedAt = Date{1};
    full.shippedAt = Date{2};
    full.releaseID = newUuid();
    EXPECT_EQ(Json::decode<RoadmapItem>(Json::encode(full)), full);
    RoadmapItem otherRelease = full;
    otherRelease.releaseID = newUuid();
    EXPECT_NE(otherRelease, full);

    const Release release{newUuid(), newUuid(), newUuid(), QStringLiteral("2.1"), Date{5}, QString(), true};
    const QJsonObject releaseObject = jsonObject(release);
    // Empty notes are still written as a key, unlike the optionals of RoadmapItem.
    EXPECT_EQ(releaseObject.value("notes"), QJsonValue(QString()));
    EXPECT_EQ(fromObject<Release>(releaseObject), release);
    EXPECT_THROW(fromObject<Release>(without(releaseObject, "notes")), Json::DecodeError);
    EXPECT_THROW(fromObject<Release>(without(releaseObject, "isApproximate")), Json::DecodeError);
}
