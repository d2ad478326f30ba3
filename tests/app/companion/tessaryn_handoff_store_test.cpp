/*
 * Tests the store that tracks actions handed to the companion app. It reads products and
 * recommendation statuses from the companion database when constructed, every thirty seconds, and
 * when the application becomes active, and it signals only when something changed. Sending writes
 * a file into the inbox, marks the action waiting, and polls every two seconds, up to five times,
 * until a recommendation for it appears. Time is driven through FakeHandoffClock, so pending calls
 * can be counted: one is the repeating refresh, and a second means a poll is still active.
 */
#include "companion/tessaryn_handoff_store.h"

#include "companion_fixture.h"
#include "core/uuid.h"
#include "fake_handoff_clock.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Quillstar;
using namespace std::chrono_literals;

namespace {

const QUuid productID = QSCore::parseUuid(u"5B2D6A1E-0C4F-4E7A-9B1D-2F3C4D5E6F70").value();

GrowthAction action()
{
    GrowthAction a;
    a.id = QSCore::newUuid();
    a.productID = productID;
    a.title = "Record a clip";
    a.channel = "YouTube";
    return a;
}

struct StoreFixture {
    CompanionFolder companion;
    // Shared with the store, which schedules its work on it, so the test can advance time and
    // count pending calls.
    std::shared_ptr<FakeHandoffClock> clock = std::make_shared<FakeHandoffClock>();
    // Whatever is installed on this machine must not be launched by a test.
    ScopedEnvironment noApplications{"XDG_DATA_DIRS", companion.path("no-data-dirs")};
    ScopedEnvironment noHome{"XDG_DATA_HOME", companion.path("no-data-home")};

    // The recommendation is filed under the action id prefixed with quillstar:, the form under
    // which the store picks up the action's status.
    void file(const GrowthAction& a, const QString& status)
    {
        companion.addRecommendation("quillstar:" + QSCore::uuidText(a.id), status);
    }
};

} // namespace

TEST(TessarynHandoffStore, ReadsAtOnceAndEveryThirtySecondsPublishingOnlyChanges)
{
    StoreFixture f;
    f.companion.addProduct(productID, "Ink");
    TessarynHandoffStore store(f.clock);
    EXPECT_TRUE(store.isAvailable());
    EXPECT_EQ(store.products(), (QList<TessarynProduct>{{productID, "Ink"}}));

    // Spies are created after construction, so the read made at construction is not counted.
    QSignalSpy products(&store, &TessarynHandoffStore::productsChanged);
    QSignalSpy statuses(&store, &TessarynHandoffStore::statusesChanged);
    QSignalSpy availability(&store, &TessarynHandoffStore::availabilityChanged);
    const GrowthAction filed = action();
    f.file(filed, "parked");

    // At 29 s the refresh is not yet due; at 30 s it runs and picks up the newly filed status.
    f.clock->advance(29s);
    EXPECT_TRUE(store.statuses().isEmpty());
    f.clock->advance(1s);
    EXPECT_EQ(store.statuses().value(filed.id), TessarynHandoffStatus::parked);
    EXPECT_EQ(statuses.count(), 1);

    f.clock->advance(30s); // nothing changed: nothing published
    EXPECT_EQ(statuses.count(), 1);
    EXPECT_EQ(products.count(), 0);
    EXPECT_EQ(availability.count(), 0);

    // Once the database is removed, the next refresh reports the store unavailable and clears its
    // lists, with availability and products each signalling once.
    QFile::remove(f.companion.database());
    f.clock->advance(30s);
    EXPECT_FALSE(store.isAvailable());
    EXPECT_TRUE(store.products().isEmpty());
    EXPECT_TRUE(store.statuses().isEmpty());
    EXPECT_EQ(availability.count(), 1);
    EXPECT_EQ(products.count(), 1);
}

TEST(TessarynHandoffStore, BecomingActiveRefreshes)
{
    StoreFixture f;
    TessarynHandoffStore store(f.clock);
    const GrowthAction filed = action();
    f.file(filed, "declined");
    // Only the change to active triggers a read, so the inactive state leaves statuses empty.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(store.statuses().isEmpty());
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(store.statuses().value(filed.id), TessarynHandoffStatus::declined);
}

TEST(TessarynHandoffStore, SendWritesMarksWaitingAndPollsUntilTheCompanionFilesIt)
{
    StoreFixture f;
    TessarynHandoffStore store(f.clock);
    const GrowthAction sent = action();
    const Product product{productID, "Ink", "", "", ""};

    // send returns nullopt on success and an error text otherwise.
    ASSERT_EQ(store.send(sent, product, {productID, "Ink"}), std::nullopt);
    EXPECT_EQ(store.statuses().value(sent.id), TessarynHandoffStatus::waiting);
    const QByteArray written = f.companion.read("Inbox/" + QSCore::uuidText(sent.id) + ".json");
    // The sentAt value comes from the fake clock's now(), so it is the same on every run.
    EXPECT_TRUE(written.contains("\"sentAt\" : \"2026-05-09T06:13:20Z\"")) << written.toStdString();

    // Polls run every 2 s after a send.
    f.clock->advance(2s); // first poll: still in the inbox
    EXPECT_EQ(store.statuses().value(sent.id), TessarynHandoffStatus::waiting);
    f.file(sent, "proposed");
    f.clock->advance(2s); // second poll sees it filed, and polling stops
    EXPECT_EQ(store.statuses().value(sent.id), TessarynHandoffStatus::awaiting);
    EXPECT_EQ(f.clock->pendingCount(), 1); // only the 30-second refresh is left
}

TEST(TessarynHandoffStore, PollingEndsAfterFivePolls)
{
    StoreFixture f;
    TessarynHandoffStore store(f.clock);
    const GrowthAction sent = action();
    ASSERT_EQ(store.send(sent, Product{productID, "Ink", "", "", ""}, {productID, "Ink"}), std::nullopt);
    // Each of the first four polls reschedules itself next to the refresh. After the fifth poll,
    // at 10 s, only the refresh remains and the status is still waiting.
    for (int poll = 1; poll <= 5; ++poll) {
        EXPECT_EQ(f.clock->pendingCount(), 2) << poll; // the poll and the 30-second refresh
        f.clock->advance(2s);
    }
    EXPECT_EQ(f.clock->pendingCount(), 1);
    EXPECT_EQ(store.statuses().value(sent.id), TessarynHandoffStatus::waiting);
}

TEST(TessarynHandoffStore, PollingStopsWithTheStore)
{
    StoreFixture f;
    auto store = std::make_unique<TessarynHandoffStore>(f.clock);
    ASSERT_EQ(store->send(action(), Product{productID, "Ink", "", "", ""}, {productID, "Ink"}), std::nullopt);
    // Destroying the store deletes the context the clock holds for its calls, so every queued
    // call, the refresh included, is dropped without running.
    store.reset();
    f.clock->advance(60s); // nothing runs on a store that is gone
    EXPECT_EQ(f.clock->pendingCount(), 0);
}

TEST(TessarynHandoffStore, AFailedWriteChangesNothing)
{
    StoreFixture f;
    // A plain file named Inbox blocks the inbox folder, so the write fails.
    f.companion.write("Inbox", "a file where the inbox belongs");
    TessarynHandoffStore store(f.clock);
    QSignalSpy statuses(&store, &TessarynHandoffStore::statusesChanged);
    const auto failure = store.send(action(), Product{productID, "Ink", "", "", ""}, {productID, "Ink"});
    ASSERT_NE(failure, std::nullopt);
    EXPECT_FALSE(failure->isEmpty());
    EXPECT_TRUE(store.statuses().isEmpty());
    EXPECT_EQ(statuses.count(), 0);
    EXPECT_EQ(f.clock->pendingCount(), 1); // no polling
}

TEST(TessarynHandoffStore, RowStatusNeedsAHandoffTheCompanionStillHas)
{
    StoreFixture f;
    GrowthAction sent = action();
    f.file(sent, "accepted");
    TessarynHandoffStore store(f.clock);
    EXPECT_EQ(store.status(sent), std::nullopt); // never sent from here
    // With a send time recorded on the action, the filed status becomes visible.
    sent.tessarynSentAt = QSCore::Date{800'000'000};
    EXPECT_EQ(store.status(sent), TessarynHandoffStatus::accepted);

    // The companion dropped both the file and the recommendation: the action can be sent again.
    f.companion.exec("DELETE FROM recommendation");
    // refresh() reads at once, without advancing the clock.
    store.refresh();
    EXPECT_EQ(store.status(sent), std::nullopt);
}
