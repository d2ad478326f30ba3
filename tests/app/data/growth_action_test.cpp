/*
 * Checks a growth action's timing against its week spans, how planStart shifts those spans, and
 * the raw numbers of ActionTiming. It also checks the JSON form: which keys may be absent, and
 * that a fully set record survives an encode and decode.
 */
#include "data/growth_action.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "tests/support/sample_records.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using QSCore::Date;

namespace {

// A fixed creation date, so the week spans fall at known offsets from created.
GrowthAction action(std::optional<qint64> week, bool complete = false)
{
    return Samples::action(QSCore::newUuid(), {}, {.createdAt = Date{1000000.0}, .week = week, .complete = complete});
}

} // namespace

TEST(GrowthAction, TimingFollowsTheWeekSpans)
{
    const double created = 1000000.0;
    struct Case {
        std::optional<qint64> week;
        bool complete;
        double now;
        ActionTiming timing;
    };
    // With no planStart, week n runs from createdAt plus n - 1 weeks up to, but not including,
    // plus n weeks. Week 1 is this week from created until just before a week later, then overdue;
    // before created it is upcoming. Weeks below 1 or unset are unscheduled, and completion
    // outranks any week. The largest qint64 week is upcoming and the smallest is unscheduled.
    const Case cases[] = {
        {1, false, created, ActionTiming::thisWeek},
        {1, false, created + secondsPerWeek - 0.001, ActionTiming::thisWeek},
        {1, false, created + secondsPerWeek, ActionTiming::overdue},
        {1, false, created - 1, ActionTiming::upcoming},
        {2, false, created, ActionTiming::upcoming},
        {2, false, created + secondsPerWeek, ActionTiming::thisWeek},
        {0, false, created, ActionTiming::unscheduled},
        {-3, false, created, ActionTiming::unscheduled},
        {std::nullopt, false, created, ActionTiming::unscheduled},
        {4, true, created, ActionTiming::completed},
        {std::nullopt, true, created, ActionTiming::completed},
        {std::numeric_limits<qint64>::max(), false, created, ActionTiming::upcoming},
        {std::numeric_limits<qint64>::min(), false, created, ActionTiming::unscheduled},
    };
    for (const Case& c : cases) {
        const GrowthAction a = action(c.week, c.complete);
        // -999 stands for an unset week in the failure message.
        EXPECT_EQ(a.timing(Date{c.now}), c.timing) << "week " << c.week.value_or(-999) << " at " << c.now - created;
    }
}

TEST(GrowthAction, PlanStartMovesTheWeeks)
{
    GrowthAction a = action(3);
    a.planStart = Date{5000000.0};
    // With planStart set, week 3 runs from planStart plus two weeks to plus three, in place of
    // createdAt; week 0 has no range at all.
    EXPECT_EQ(a.dueRange(), (DateRange{Date{5000000.0 + 2 * secondsPerWeek}, Date{5000000.0 + 3 * secondsPerWeek}}));
    EXPECT_FALSE(action(0).dueRange());
}

TEST(GrowthAction, RawTimingValues)
{
    // Each timing's int value converts back to that timing, while values outside the enum, such as
    // -1 and 5, give none.
    for (ActionTiming timing : allActionTimings)
        EXPECT_EQ(actionTiming(int(timing)), timing);
    EXPECT_FALSE(actionTiming(-1));
    EXPECT_FALSE(actionTiming(5));
}

TEST(GrowthAction, OptionalKeysStayAbsentAndRequiredOnesAreEnforced)
{
    // Only the required keys, in the order the compact encoder writes them, so the byte comparison
    // checks both that unset optionals add no keys and the key order.
    const QByteArray minimal = R"({"channel":"","createdAt":12.5,"id":"0F8FAD5B-D9CB-469F-A165-70867728950E",)"
                               R"("isComplete":false,"notes":"n","productID":"1F8FAD5B-D9CB-469F-A165-70867728950E","title":"t"})";
    const GrowthAction a = QSCore::Json::decode<GrowthAction>(minimal);
    EXPECT_FALSE(a.history || a.planStart || a.delegatable || a.tessarynSentAt || a.post || a.week || a.priority);
    EXPECT_EQ(QSCore::Json::encode(a, QSCore::Json::Format::Compact), minimal);

    QByteArray withoutNotes = minimal;
    withoutNotes.replace(R"("notes":"n",)", "");
    // Removing the required notes key makes decoding throw, even though an empty channel is
    // accepted.
    EXPECT_THROW(QSCore::Json::decode<GrowthAction>(withoutNotes), QSCore::Json::DecodeError);
}

TEST(GrowthAction, FullRecordRoundTrips)
{
    GrowthAction a = action(2);
    a.title = "Post in r/SideProject";
    a.channel = "Reddit";
    a.notes = "Why it fits";
    a.completedAt = Date{2.25};
    a.priority = 1;
    a.draft = "Draft";
    a.sourceURL = "https://reddit.com/r/SideProject";
    a.campaignURL = "https://example.com?utm_source=reddit&utm_campaign=launch";
    a.publishedURL = "https://reddit.com/r/SideProject/1";
    a.history = QList<ActionEvent>{{QSCore::newUuid(), Date{3.5}, "Completed", QString("https://x.com/1")},
                                   {QSCore::newUuid(), Date{4.5}, "Reopened", std::nullopt}};
    // A fractional planStart checks that dates keep their sub-second part through JSON.
    a.planStart = Date{757382400.123456};
    a.delegatable = false;
    a.tessarynSentAt = Date{9.0};
    EXPECT_EQ(QSCore::Json::decode<GrowthAction>(QSCore::Json::encode(a)), a);
}
