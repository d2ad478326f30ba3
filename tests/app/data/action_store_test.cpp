/*
 * Checks the action store against a real file in a temporary folder. Saving appends new actions
 * and replaces matching ones in place, plans are added and deleted per product, and merges keep
 * what is stored. A store whose file could not be read refuses every change. Each test builds a
 * store on a path from DataFolder and drives it through its public calls. It then compares the
 * in-memory list, the file's bytes, or a second store reopened on the same path. Error messages
 * are read through errorMessage and reset with clearErrorMessage, and the restart and completion
 * tests also inspect each action's event history.
 */
#include "data/action_store.h"

#include "core/json_codec.h"
#include "core/uuid.h"
#include "store_test_support.h"
#include "tests/support/sample_records.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

using namespace Quillstar;
using QSCore::Date;

namespace {

// The whole sentence a store that failed to open reports when a merge carrying records is refused;
// it is compared exactly, not by prefix.
const QString refusedChange = "Your actions could not be opened, so changes cannot be saved.";
// Only the start of the message: the store adds a reason after it, so checks use startsWith and,
// for the blocked folder, that the message is longer than this prefix.
const QString writeFailure = "Your action could not be saved. ";

// Builds a sample action with a fixed creation date, so week spans computed from createdAt fall at
// the same times in every run; the week stays unset unless given.
GrowthAction action(const QUuid& productID, std::optional<qint64> week = std::nullopt, bool complete = false)
{
    return Samples::action(productID, "Do it", {.createdAt = Date{700000000.0}, .week = week, .complete = complete});
}

// Lists the kinds of an action's history events in order; a missing history gives an empty list,
// the same as an empty one.
QStringList kinds(const GrowthAction& a)
{
    QStringList list;
    for (const ActionEvent& e : a.history.value_or(QList<ActionEvent>{}))
        list.append(e.kind);
    return list;
}

// Returns the stored action with that id; the search result is dereferenced unchecked, so callers
// must only ask for ids known to be stored.
const GrowthAction& find(const ActionStore& store, const QUuid& id)
{
    return *std::find_if(store.actions().begin(), store.actions().end(), [&](const GrowthAction& a) { return a.id == id; });
}

} // namespace

TEST(ActionStore, SaveAppendsOrReplacesEveryMatchInPlace)
{
    DataFolder folder;
    ActionStore store(folder.path("actions.json"));
    const QUuid product = QSCore::newUuid();
    GrowthAction a = action(product), b = action(product);
    store.save(a);
    store.save(b);
    a.title = "Changed";
    // a's id is already stored, so this save replaces it where it stands and the order stays a, b
    // rather than moving a to the end.
    store.save(a);
    EXPECT_EQ(store.actions(), (QList<GrowthAction>{a, b}));
    // A second store opened on the same file must read back the same list, showing that each save
    // also wrote the file.
    EXPECT_EQ(ActionStore(folder.path("actions.json")).actions(), store.actions());
}

TEST(ActionStore, AddPlanAndDeleteAll)
{
    DataFolder folder;
    ActionStore store(folder.path("actions.json"));
    const QUuid p1 = QSCore::newUuid(), p2 = QSCore::newUuid();
    // An empty plan returns false but is not an error: no message is set and no file is created.
    EXPECT_FALSE(store.addPlan({}));
    EXPECT_FALSE(store.errorMessage());
    EXPECT_FALSE(QFileInfo::exists(folder.path("actions.json")));

    const GrowthAction a = action(p1), b = action(p2), c = action(p1), d = action(p2);
    ASSERT_TRUE(store.addPlan({a, b, c, d}));
    ASSERT_TRUE(store.deleteAll(p1));
    EXPECT_EQ(store.actions(), (QList<GrowthAction>{b, d}));
    // The spy starts after the first deletion, so the expected count of 2 covers only the two
    // calls below.
    QSignalSpy changed(&store, &ActionStore::changed);
    // Deleting p1 again when none of its actions remain, and deleting an unknown id, both still
    // succeed and each emits changed.
    EXPECT_TRUE(store.deleteAll(p1));
    EXPECT_TRUE(store.delete_(QSCore::newUuid()));
    EXPECT_EQ(changed.count(), 2);
}

TEST(ActionStore, MergeKeepsStoredActionsAndTheFirstOfEachNewId)
{
    DataFolder folder;
    ActionStore store(folder.path("actions.json"));
    const QUuid product = QSCore::newUuid();
    const GrowthAction a = action(product);
    store.save(a);
    GrowthAction changed = a;
    changed.title = "Not applied";
    const GrowthAction n = action(product);
    GrowthAction duplicate = n;
    duplicate.title = "Second copy";
    // changed carries a's stored id, so the stored a is kept and the new title is dropped; of n
    // and duplicate, which share n's id, only the first one listed is added.
    EXPECT_TRUE(store.merge({changed, n, duplicate}));
    EXPECT_EQ(store.actions(), (QList<GrowthAction>{a, n}));
}

TEST(ActionStore, LockedStoreRefusesChangesButMergesNothingQuietly)
{
    DataFolder folder;
    // A record holding only an id lacks required keys such as productID, so opening fails and the
    // store locks itself against saving.
    const QByteArray damaged = R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E"}])";
    folder.write("actions.json", damaged);
    ActionStore store(folder.path("actions.json"));
    EXPECT_FALSE(store.canSave());
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->startsWith("Your actions could not be opened. No changes will be saved. "));
    EXPECT_TRUE(store.errorMessage()->contains("productID")) << store.errorMessage()->toStdString();

    // Cleared so the checks that follow see only messages caused by later calls.
    store.clearErrorMessage();
    // Merging an empty list changes nothing, so it succeeds without setting a message even while
    // the store is locked.
    EXPECT_TRUE(store.merge({}));
    EXPECT_FALSE(store.errorMessage());
    const GrowthAction a = action(QSCore::newUuid(), 1);
    EXPECT_FALSE(store.merge({a}));
    EXPECT_EQ(store.errorMessage(), refusedChange);
    EXPECT_FALSE(store.save(a));
    EXPECT_FALSE(store.restartPlan(a.productID, Date::now())); // nothing stored to restart
    // setComplete returns nothing; the byte comparison below shows that it wrote nothing either.
    store.setComplete(a, true);
    EXPECT_EQ(folder.read("actions.json"), damaged);
}

TEST(ActionStore, FailedWriteKeepsFileAndListAndTheNextWriteSucceeds)
{
    DataFolder folder;
    ActionStore store(folder.path("actions.json"));
    const GrowthAction a = action(QSCore::newUuid());
    store.save(a);
    const QByteArray before = folder.read("actions.json");

    GrowthAction unsavable = action(a.productID);
    // The NaN creation date is expected to make the save fail, leaving both the list and the file
    // exactly as they were.
    unsavable.createdAt = Date{std::nan("")};
    EXPECT_FALSE(store.save(unsavable));
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->startsWith(writeFailure));
    EXPECT_EQ(store.actions(), QList<GrowthAction>{a});
    EXPECT_EQ(folder.read("actions.json"), before);

    // A folder that cannot be created: a file stands where it should be.
    ActionStore blocked(folder.path("actions.json/nested/actions.json"));
    // The path passes through actions.json, which is a file, so the folder cannot be made and the
    // message carries a reason after the prefix; the failed record is not kept in memory.
    EXPECT_FALSE(blocked.save(a));
    EXPECT_TRUE(blocked.errorMessage()->startsWith(writeFailure));
    EXPECT_GT(blocked.errorMessage()->size(), writeFailure.size());
    EXPECT_TRUE(blocked.actions().isEmpty());

    const GrowthAction b = action(a.productID);
    EXPECT_TRUE(store.save(b));
    EXPECT_EQ(store.actions(), (QList<GrowthAction>{a, b}));
    // The later successful save does not replace the earlier write-failure message; it stays until
    // cleared.
    EXPECT_TRUE(store.errorMessage()->startsWith(writeFailure));
}

TEST(ActionStore, RestartPlanMovesOpenWeeksToStartToday)
{
    DataFolder folder;
    ActionStore store(folder.path("actions.json"));
    const QUuid product = QSCore::newUuid(), other = QSCore::newUuid();
    // Weeks 2 to 4 are open and scheduled, while done, noWeek and foreign are each left out for a
    // different reason: complete, no week, and another product.
    const GrowthAction w2 = action(product, 2), w3 = action(product, 3), w4 = action(product, 4);
    GrowthAction done = action(product, 1, true);
    done.planStart = Date{5.0};
    const GrowthAction noWeek = action(product), foreign = action(other, 1);
    store.addPlan({w2, done, w3, noWeek, w4, foreign});

    const QTimeZone zone("Europe/Berlin");
    const QDateTime nowLocal(QDate(2026, 3, 29), QTime(15, 30), zone); // the day summer time starts
    const Date now = Date::fromDateTime(nowLocal);
    // The zone makes the start of today local midnight; on this day the clocks jump forward, so
    // 0:00 to 15:30 is 14.5 hours, not 15.5.
    ASSERT_TRUE(store.restartPlan(product, now, zone));

    const Date startOfToday = Date::fromDateTime(QDateTime(QDate(2026, 3, 29), QTime(0, 0), zone));
    // The lowest open week, 2, is made to begin at today's midnight. Week n starts at planStart
    // plus n - 1 weeks, so planStart is set one week before midnight.
    const Date expectedStart = startOfToday.addingSeconds(-secondsPerWeek);
    for (const QUuid& id : {w2.id, w3.id, w4.id}) {
        const GrowthAction& moved = find(store, id);
        EXPECT_EQ(moved.planStart, expectedStart);
        EXPECT_EQ(kinds(moved), QStringList{"Rescheduled"});
        // Each moved action gets one Rescheduled event dated at now, not at the start of the day.
        EXPECT_EQ(moved.history->first().date, now);
    }
    EXPECT_EQ(find(store, w2.id).timing(now), ActionTiming::thisWeek);
    EXPECT_EQ(find(store, w2.id).timing(startOfToday), ActionTiming::thisWeek);
    EXPECT_EQ(find(store, w3.id).timing(now), ActionTiming::upcoming);
    // w3 begins one week after midnight today, so it is upcoming now and becomes this week from
    // that moment.
    EXPECT_EQ(find(store, w3.id).timing(startOfToday.addingSeconds(secondsPerWeek)), ActionTiming::thisWeek);
    // Compared whole: untouched actions keep even their history and planStart, including done's
    // set planStart.
    EXPECT_EQ(find(store, done.id), done);
    EXPECT_EQ(find(store, noWeek.id), noWeek);
    EXPECT_EQ(find(store, foreign.id), foreign);
}

TEST(ActionStore, RestartPlanWithWeekZeroAndWithNothingToMove)
{
    DataFolder folder;
    ActionStore store(folder.path("actions.json"));
    const QUuid product = QSCore::newUuid();
    const GrowthAction zero = action(product, 0), unscheduled = action(QSCore::newUuid());
    store.addPlan({zero, unscheduled});
    const QTimeZone utc("UTC");
    const Date now = Date::fromDateTime(QDateTime(QDate(2026, 5, 4), QTime(9, 0), utc));
    ASSERT_TRUE(store.restartPlan(product, now, utc));
    const Date startOfToday = Date::fromDateTime(QDateTime(QDate(2026, 5, 4), QTime(0, 0), utc));
    // Here the lowest open week is 0, so planStart lands one week after midnight. That puts week
    // 0, at planStart minus one week, at today's start.
    EXPECT_EQ(find(store, zero.id).planStart, startOfToday.addingSeconds(secondsPerWeek));

    const QByteArray before = folder.read("actions.json");
    // That product has only an action with no week, so nothing moves: the call returns false with
    // no message, and the file is unchanged.
    EXPECT_FALSE(store.restartPlan(unscheduled.productID, now, utc));
    EXPECT_FALSE(store.errorMessage());
    EXPECT_EQ(folder.read("actions.json"), before);
}

TEST(ActionStore, SetCompleteStampsAndRecordsHistory)
{
    DataFolder folder;
    ActionStore store(folder.path("actions.json"));
    GrowthAction a = action(QSCore::newUuid(), 1);
    a.publishedURL = "https://example.com/post";
    store.save(a);

    // The completion date is passed in so that both completedAt and the event's date are known
    // values.
    store.setComplete(a, true, Date{100.0});
    GrowthAction done = store.actions().first();
    EXPECT_TRUE(done.isComplete);
    EXPECT_EQ(done.completedAt, Date{100.0});
    EXPECT_EQ(kinds(done), QStringList{"Completed"});
    // The Completed event copies the action's publishedURL as it stood at that moment.
    EXPECT_EQ(done.history->first().publishedURL, QString("https://example.com/post"));

    // Completing an action that is already complete changes nothing: no new event and no new date.
    store.setComplete(done, true, Date{200.0});
    EXPECT_EQ(store.actions().first(), done);

    // Reopening clears completedAt and appends a Reopened event with no URL, keeping the earlier
    // Completed event.
    store.setComplete(done, false, Date{300.0});
    const GrowthAction reopened = store.actions().first();
    EXPECT_FALSE(reopened.isComplete);
    EXPECT_FALSE(reopened.completedAt);
    EXPECT_EQ(kinds(reopened), (QStringList{"Completed", "Reopened"}));
    EXPECT_FALSE(reopened.history->last().publishedURL);
}
