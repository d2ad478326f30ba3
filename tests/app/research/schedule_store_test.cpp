/*
 * Checks how ProductSchedule::dueSlot picks the slot to run and how ScheduleStore keeps its JSON
 * file, with a temporary DataFolder and fixed UTC times. The schedule helper builds an enabled
 * record already confirmed for a connection. Each test changes that record or the folder and then
 * reads the store's list, file bytes, error message and canSave. The cases cover which slot is due
 * and the on-disk key order. They also cover in-place replacement by product, and how unreadable
 * files and failed writes stop changes. Interrupted runs found at load are switched off, and
 * mergeDisabled imports only new products.
 */
#include "research/schedule_store.h"

#include "tests/app/research/research_fixture.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Quillstar;
using ResearchTest::at;

namespace {

// Once canSave is false, every refused save or non-empty merge leaves this message.
const QString refused = QStringLiteral("Schedules could not be opened, so changes cannot be saved.");
// Set at load on any record that still carries an in-flight mark.
const QString interrupted =
    QStringLiteral("The previous scheduled run was interrupted. Review its results and enable the schedule again.");

// Each call gets a fresh product ID unless one is passed in, so separately built schedules belong
// to different products.
ProductSchedule schedule(QUuid productID = QSCore::newUuid())
{
    ProductSchedule s;
    s.productID = productID;
    s.weekdays = {2, 5};
    s.hour = 9;
    s.enabled = true;
    s.confirmedAt = at("2025-05-01T10:00:00Z");
    s.connectionID = QStringLiteral("anthropic.apiKey");
    s.model = QStringLiteral("claude-research");
    s.routingSignature = QStringLiteral("anthropic.apiKey|claude-research||");
    return s;
}

const QSCore::Calendar utc{QStringLiteral("gregorian"), QStringLiteral("UTC")};

TEST(ProductSchedule, DueSlotIsTheLatestSlotNotYetRunNorTriedWithinTheHour)
{
    // Monday 2025-05-05 09:00 UTC is the latest slot of Mondays at 9.
    const QSCore::Date slot = at("2025-05-05T09:00:00Z");
    const QSCore::Date now = at("2025-05-05T12:00:00Z");
    const auto with = [](auto change) {
        ProductSchedule s = schedule();
        // Weekday 2 is Monday here, so the latest slot before `now` is 2025-05-05 09:00.
        s.weekdays = {2};
        change(s);
        return s;
    };
    const struct Case {
        const char* name;
        ProductSchedule schedule;
        QSCore::Date now;
        std::optional<QSCore::Date> due;
    } cases[] = {
        {"due", with([](ProductSchedule&) {}), now, slot},
        {"disabled", with([](ProductSchedule& s) { s.enabled = false; }), now, std::nullopt},
        {"noWeekdays", with([](ProductSchedule& s) { s.weekdays.clear(); }), now, std::nullopt},
        {"hourOutsideTheDay", with([](ProductSchedule& s) { s.hour = 42; }), now, std::nullopt},
        {"attemptExactlyAnHourAgo", with([&](ProductSchedule& s) { s.lastAttemptAt = now.addingSeconds(-3600); }), now,
         slot},
        {"attempt3599SecondsAgo", with([&](ProductSchedule& s) { s.lastAttemptAt = now.addingSeconds(-3599); }), now,
         std::nullopt},
        {"attemptInTheFuture", with([&](ProductSchedule& s) { s.lastAttemptAt = now.addingSeconds(60); }), now,
         std::nullopt},
        {"slotCompleted", with([&](ProductSchedule& s) { s.lastCompletedSlot = slot; }), now, std::nullopt},
        {"earlierSlotCompleted", with([&](ProductSchedule& s) { s.lastCompletedSlot = slot.addingSeconds(-604800); }),
         now, slot},
        // Confirmed on that Monday at 09:30: its 09:00 slot is not later than
        // the confirmation; the next Monday's is.
        {"confirmedAfterTheSlot", with([](ProductSchedule& s) { s.confirmedAt = at("2025-05-05T09:30:00Z"); }), now,
         std::nullopt},
        {"nextMondayAfterConfirming", with([](ProductSchedule& s) { s.confirmedAt = at("2025-05-05T09:30:00Z"); }),
         at("2025-05-12T09:00:00Z"), at("2025-05-12T09:00:00Z")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.schedule.dueSlot(c.now, utc), c.due);
    }
}

TEST(ScheduleStore, MissingFileIsEmptyAndTheFirstSaveWritesSortedKeys)
{
    DataFolder folder;
    // The path includes a "data" folder that does not exist yet. The first save creates it.
    ScheduleStore store(folder.path("data/schedules.json"));
    EXPECT_TRUE(store.schedules().isEmpty());
    EXPECT_TRUE(store.canSave());
    EXPECT_FALSE(store.errorMessage());
    EXPECT_FALSE(store.started());
    EXPECT_FALSE(store.checking());

    ProductSchedule s = schedule();
    // The fraction in this time must survive, stored as a plain seconds number.
    s.lastAttemptAt = QSCore::Date{757382400.125};
    ASSERT_TRUE(store.save(s));
    const QByteArray bytes = folder.read("data/schedules.json");
    const char* order[] = {"confirmedAt", "connectionID", "enabled", "hour", "lastAttemptAt",
                           "model", "productID", "routingSignature", "weekdays"};
    qsizetype last = -1;
    for (const char* key : order) {
        // Keys are written sorted, with the " : " spacing the writer uses. Each key must appear
        // after the one before it.
        const qsizetype at = bytes.indexOf(QByteArray("\"") + key + "\" : ");
        EXPECT_GT(at, last) << key;
        last = at;
    }
    // Unset optional fields are left out of the file.
    EXPECT_FALSE(bytes.contains("inFlightSlot"));
    EXPECT_FALSE(bytes.contains("lastError"));
    EXPECT_TRUE(bytes.contains("757382400.125"));
    EXPECT_EQ(ScheduleStore(folder.path("data/schedules.json")).schedules(), QList<ProductSchedule>{s});
}

TEST(ScheduleStore, SavingReplacesInPlace)
{
    DataFolder folder;
    ScheduleStore store(folder.path("schedules.json"));
    const ProductSchedule a = schedule(), b = schedule(), c = schedule();
    // Each schedule has its own product, so the three saves append in order.
    ASSERT_TRUE(store.save(a) && store.save(b) && store.save(c));
    ProductSchedule replaced = b;
    replaced.hour = 17;
    // A save for a product that is already stored replaces that record in its position instead of
    // appending.
    ASSERT_TRUE(store.save(replaced));
    EXPECT_EQ(store.schedules(), (QList<ProductSchedule>{a, replaced, c}));
}

TEST(ScheduleStore, UnreadableFileRefusesChangesButDeletesNothingSuccessfully)
{
    DataFolder folder;
    // A productID that is not a UUID makes the whole file unreadable. The store starts empty and
    // refuses changes.
    const QByteArray damaged = R"([{"productID":"not a uuid"}])";
    folder.write("schedules.json", damaged);
    ScheduleStore store(folder.path("schedules.json"));
    EXPECT_TRUE(store.schedules().isEmpty());
    EXPECT_FALSE(store.canSave());
    ASSERT_TRUE(store.errorMessage());
    EXPECT_TRUE(store.errorMessage()->startsWith(u"Schedules could not be opened; automatic research is paused. "));

    store.clearErrorMessage();
    // Deleting an unknown product and merging an empty list change nothing, so they succeed and
    // leave no error.
    EXPECT_TRUE(store.delete_(QSCore::newUuid()));
    EXPECT_FALSE(store.errorMessage());
    EXPECT_TRUE(store.mergeDisabled({}));
    // Saving or merging real records is refused, so the damaged file stays byte for byte as it
    // was.
    EXPECT_FALSE(store.save(schedule()));
    EXPECT_EQ(store.errorMessage(), refused);
    store.clearErrorMessage();
    EXPECT_FALSE(store.mergeDisabled({schedule()}));
    EXPECT_EQ(store.errorMessage(), refused);
    EXPECT_EQ(folder.read("schedules.json"), damaged);
}

TEST(ScheduleStore, InterruptedRunsAreSwitchedOffAtLoad)
{
    DataFolder folder;
    // This record still has an in-flight mark, as a run cut off mid-request leaves it.
    ProductSchedule cut = schedule();
    cut.inFlightSlot = at("2025-05-05T09:00:00Z");
    cut.lastAttemptAt = at("2025-05-05T09:01:00Z");
    const ProductSchedule untouched = schedule();
    folder.write("schedules.json", QSCore::Json::encode(QList<ProductSchedule>{untouched, cut}));

    ScheduleStore store(folder.path("schedules.json"));
    // Only enabled and lastError change. The in-flight mark and attempt time are kept for review.
    ProductSchedule expected = cut;
    expected.enabled = false;
    expected.lastError = interrupted;
    EXPECT_EQ(store.schedules(), (QList<ProductSchedule>{untouched, expected}));
    // A second load gives the same list, so the switched-off state was written back to the file.
    EXPECT_EQ(ScheduleStore(folder.path("schedules.json")).schedules(), store.schedules());
    EXPECT_TRUE(store.canSave());
}

TEST(ScheduleStore, FailedSaveStopsAutomaticResearchButFailedDeleteAndRestoreDoNot)
{
    DataFolder folder;
    {
        ScheduleStore store(folder.path("blocked/schedules.json"));
        // A plain file takes the folder's place before the first save, so the write fails.
        folder.write("blocked", "a file where the folder should be");
        EXPECT_FALSE(store.save(schedule()));
        // A failed save pauses automatic research for good in this store. The next save is refused
        // with the refused message, and memory is unchanged.
        EXPECT_FALSE(store.canSave());
        ASSERT_TRUE(store.errorMessage());
        EXPECT_TRUE(store.errorMessage()->startsWith(u"The schedule could not be saved. Automatic research is paused. "));
        EXPECT_TRUE(store.schedules().isEmpty());
        EXPECT_FALSE(store.save(schedule()));
        EXPECT_EQ(store.errorMessage(), refused);
    }
    {
        ScheduleStore store(folder.path("gone/schedules.json"));
        const ProductSchedule kept = schedule();
        ASSERT_TRUE(store.save(kept));
        // Deleting never recreates a data folder that has gone away.
        ASSERT_TRUE(QDir(folder.path("gone")).removeRecursively());
        // A failed delete keeps the record in memory and does not stop saving.
        EXPECT_FALSE(store.delete_(kept.productID));
        ASSERT_TRUE(store.errorMessage());
        EXPECT_TRUE(store.errorMessage()->startsWith(u"The schedule could not be deleted. "));
        EXPECT_EQ(store.schedules(), QList<ProductSchedule>{kept});
        EXPECT_TRUE(store.canSave());

        folder.write("gone", "a file where the folder should be");
        // A failed restore likewise leaves the list and canSave as they were.
        EXPECT_FALSE(store.mergeDisabled({schedule()}));
        EXPECT_TRUE(store.errorMessage()->startsWith(u"The schedules could not be restored. "));
        EXPECT_EQ(store.schedules(), QList<ProductSchedule>{kept});
        EXPECT_TRUE(store.canSave());
    }
}

TEST(ScheduleStore, RestoredSchedulesArriveSwitchedOffWithoutRunState)
{
    DataFolder folder;
    ScheduleStore store(folder.path("schedules.json"));
    const ProductSchedule own = schedule();
    ASSERT_TRUE(store.save(own));

    ProductSchedule restored = schedule();
    restored.lastError = QStringLiteral("old");
    restored.lastAttemptAt = at("2025-05-05T09:00:00Z");
    restored.inFlightSlot = at("2025-05-05T09:00:00Z");
    restored.lastCompletedSlot = at("2025-04-28T09:00:00Z");
    ProductSchedule sameProductLater = restored;
    sameProductLater.hour = 3;
    ProductSchedule ownFromExport = own;
    ownFromExport.hour = 4;

    // ownFromExport matches a stored product and is ignored, so `own` keeps hour 9. Of the two
    // records for the new product only the first is taken, and sameProductLater is dropped.
    ASSERT_TRUE(store.mergeDisabled({ownFromExport, restored, sameProductLater}));
    // The merged record arrives switched off, without error, attempt time or in-flight mark. Its
    // lastCompletedSlot is kept.
    ProductSchedule expected = restored;
    expected.enabled = false;
    expected.lastError.reset();
    expected.lastAttemptAt.reset();
    expected.inFlightSlot.reset();
    EXPECT_EQ(store.schedules(), (QList<ProductSchedule>{own, expected}));

    QSignalSpy changed(&store, &JsonStore::changed);
    // A merge that adds nothing emits no changed signal.
    EXPECT_TRUE(store.mergeDisabled({ownFromExport}));
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
