// The scheduled research runner against the research route over the wire:
// the AI settings' real route to a loopback vendor, real product, research
// and schedule stores in a temporary data folder, and a clock the test sets.
#include "data/product_store.h"
#include "research/research_store.h"
#include "research/schedule_store.h"
#include "research/wake_watch.h"

#include "tests/support/event_wait.h"
#include "tests/app/research/research_fixture.h"

#include <QMutex>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Quillstar;
using ResearchTest::at;
using TestSupport::HttpAnswer;

namespace {

// Every pass gets this Gregorian UTC calendar, so the 09:00 slot is worked out in UTC, like the
// "Z" timestamps the tests use.
const QSCore::Calendar utc{QStringLiteral("gregorian"), QStringLiteral("UTC")};
// This is the lastError a pass writes when the stored connection, model or signature no longer
// matches the current AI settings. In that case no request is sent.
const QString connectionChanged = QStringLiteral("AI connection changed. Review and confirm this schedule again.");

// Wraps a single finding with the given name in a vendor answer. Tests that queue two answers pass
// different names, so the order of the findings can be checked.
QByteArray oneFinding(const char* name = "Kayak forum")
{
    return ResearchTest::claudeSays(
        QByteArray(R"({"findings":[{"name":")") + name +
        R"(","kind":"Forum","audience":"Paddlers","reason":"Fits","approach":"Help","rules":"Unknown",)"
        R"("sourceURL":"https://forum.example"}]})");
}

// Holds one test's world: the vendor route with its temporary folder, three stores on files in
// that folder, and a clock `now` that only the test moves. `route` is declared before the stores
// because their initializers use its folder.
class Runner {
public:
    Runner() { addProduct(ResearchTest::product()); }

    // A product with a schedule confirmed for the current AI settings: every
    // weekday at 09:00, confirmed well before today's slot.
    Product addProduct(Product product)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_TRUE(products.save(product));
        ProductSchedule s;
        s.productID = product.id;
        // All seven weekdays, so whatever day `now` falls on has a 09:00 slot.
        s.weekdays = {1, 2, 3, 4, 5, 6, 7};
        s.hour = 9;
        s.enabled = true;
        // This is 2025-05-01, earlier than the 2025-05-05 09:00 slot. A slot counts only if it
        // comes after the confirmation.
        s.confirmedAt = at("2025-05-01T10:00:00Z");
        // Copying the current connection, model and routing signature makes the schedule match the
        // settings, so the pass runs it instead of recording connectionChanged.
        s.connectionID = route.settings->selectedID();
        s.model = route.settings->model();
        s.routingSignature = route.settings->routingSignature();
        EXPECT_TRUE(schedules.save(s));
        return product;
    }

    const Product& product() const { return products.products().first(); }
    ProductSchedule stored(qsizetype index = 0) const { return schedules.schedules().at(index); }

    // Starts a pass; `finished` turns true when it has ended.
    void startPass(ScheduleStore::ProviderFactory factory = {})
    {
        // Reset before calling check, because check can call its completion at once (a pass
        // already running, or a failed mark). Resetting afterwards would wipe that out.
        finished = false;
        schedules.check(products, research, *route.settings, route.usage, now, utc, std::move(factory),
                        [this] { finished = true; });
    }

    void pass(ScheduleStore::ProviderFactory factory = {})
    {
        startPass(std::move(factory));
        // The vendor's answer reaches the main thread only through the event loop, so events are
        // pumped until the completion callback fires.
        EXPECT_TRUE(TestSupport::processEventsUntil([this] { return finished; }));
        // When the callback runs, the store must already have cleared its running flag.
        EXPECT_FALSE(schedules.checking());
    }

    ResearchTest::VendorRoute route;
    // 12:00 on 2025-05-05, three hours after that day's 09:00 slot. The slot is therefore the
    // latest one not later than `now`.
    QSCore::Date now = at("2025-05-05T12:00:00Z"); // today's slot was 09:00
    const QSCore::Date slot = at("2025-05-05T09:00:00Z");
    ProductStore products{route.folder.path("products.json")};
    // The research store reads `now` through this lambda every time, so moving runner.now also
    // moves the research store's clock.
    ResearchStore research{route.folder.path("research.json"), [this] { return now; }};
    ScheduleStore schedules{route.folder.path("schedules.json")};
    bool finished = false;
};

TEST(ScheduledResearch, MarksTheSlotInFlightBeforeTheRequestThenRecordsTheOutcome)
{
    Runner runner;
    // What the schedule file held when the vendor was asked.
    auto seen = std::make_shared<std::pair<QMutex, QByteArray>>();
    const QString file = runner.route.folder.path("schedules.json");
    // The handler reads the schedule file from disk, not from memory. This shows the in-flight
    // mark was written before the request went out.
    runner.route.host.server.setHandler([seen, file](const TestSupport::HttpRequest&) {
        QFile schedules(file);
        schedules.open(QIODevice::ReadOnly);
        QMutexLocker lock(&seen->first);
        seen->second = schedules.readAll();
        return HttpAnswer::json(oneFinding());
    });
    runner.pass();

    ASSERT_EQ(runner.route.host.server.requestCount(), 1);
    {
        QMutexLocker lock(&seen->first);
        const QList<ProductSchedule> marked = QSCore::Json::decode<QList<ProductSchedule>>(seen->second);
        ASSERT_EQ(marked.size(), 1);
        // The in-flight mark on disk is what a later load sees if the run is cut off. The store
        // then switches that schedule off as interrupted.
        EXPECT_EQ(marked[0].inFlightSlot, runner.slot);
        EXPECT_EQ(marked[0].lastAttemptAt, runner.now);
    }
    const ProductSchedule done = runner.stored();
    EXPECT_EQ(done.lastCompletedSlot, runner.slot);
    EXPECT_EQ(done.lastAttemptAt, runner.now);
    // A successful run clears the mark and any earlier error. It keeps the schedule enabled for
    // later slots.
    EXPECT_FALSE(done.inFlightSlot);
    EXPECT_FALSE(done.lastError);
    EXPECT_TRUE(done.enabled);
    // Reloading the file yields the same list, so the outcome was written to disk, not only kept
    // in memory.
    EXPECT_EQ(ScheduleStore(file).schedules(), runner.schedules.schedules());
    ASSERT_EQ(runner.research.findings().size(), 1);
    EXPECT_EQ(runner.research.findings()[0].productID, runner.product().id);
    EXPECT_EQ(runner.route.usage.records().size(), 1);

    // A completed slot never runs again.
    runner.now = runner.now.addingSeconds(7200);
    runner.pass();
    EXPECT_EQ(runner.route.host.server.requestCount(), 1);
}

TEST(ScheduledResearch, AFailedSlotIsTriedAgainAnHourLater)
{
    Runner runner;
    // The answers are used in order: the refusal fails the first try and the finding completes the
    // retry.
    runner.route.host.server.enqueue(HttpAnswer::json(ResearchTest::claudeRefuses()));
    runner.route.host.server.enqueue(HttpAnswer::json(oneFinding()));
    const QSCore::Date firstTry = runner.now;
    runner.pass();
    ProductSchedule failed = runner.stored();
    EXPECT_EQ(failed.lastError, u"Research could not be completed. The AI declined this request.");
    // The failure stays enabled and records when it was tried. That time is what the one-hour wait
    // is measured from.
    EXPECT_EQ(failed.lastAttemptAt, firstTry);
    EXPECT_FALSE(failed.lastCompletedSlot);
    EXPECT_FALSE(failed.inFlightSlot);
    EXPECT_TRUE(failed.enabled);

    // 3599 s after the try, dueSlot still withholds the slot. Nothing is sent and the record,
    // lastAttemptAt included, stays as it was.
    runner.now = firstTry.addingSeconds(3599);
    runner.pass();
    EXPECT_EQ(runner.route.host.server.requestCount(), 1);
    EXPECT_EQ(runner.stored(), failed);

    // At exactly 3600 s the slot is due again. It is still today's 09:00, so the retry completes
    // it.
    runner.now = firstTry.addingSeconds(3600);
    runner.pass();
    EXPECT_EQ(runner.route.host.server.requestCount(), 2);
    EXPECT_EQ(runner.stored().lastCompletedSlot, runner.slot);
    EXPECT_FALSE(runner.stored().lastError);
}

TEST(ScheduledResearch, AChangedConnectionWaitsForTheUserToConfirmAgain)
{
    // Each case makes the confirmed schedule differ from the current settings in one way: no
    // signature, another model, or another fallback argument.
    const struct Case {
        const char* name;
        std::function<void(Runner&)> change;
    } cases[] = {
        {"withoutRoutingSignature", [](Runner& r) {
             ProductSchedule s = r.stored();
             s.routingSignature.reset();
             EXPECT_TRUE(r.schedules.save(s));
         }},
        {"otherModel", [](Runner& r) {
             EXPECT_FALSE(r.route.settings->save({QStringLiteral("anthropic.apiKey"), QStringLiteral("claude-newer"),
                                                  QString(), std::nullopt, 3.0, 15.0},
                                                 QStringLiteral("openAI.apiKey")));
         }},
        {"otherFallback", [](Runner& r) {
             EXPECT_FALSE(r.route.settings->save({QStringLiteral("anthropic.apiKey"), QStringLiteral("claude-research"),
                                                  QString(), std::nullopt, 3.0, 15.0},
                                                 QString()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner runner;
        c.change(runner);
        const ProductSchedule before = runner.stored();
        // Two passes show the mismatch is not retried. The only change is lastError: no attempt
        // time, no in-flight mark, and the schedule stays enabled.
        runner.pass();
        runner.pass();
        EXPECT_EQ(runner.route.host.server.requestCount(), 0);
        ProductSchedule expected = before;
        expected.lastError = connectionChanged;
        EXPECT_EQ(runner.stored(), expected);
    }
}

TEST(ScheduledResearch, SkipsWithoutARecordWhileResearchRunsOrWhenTheProductIsGone)
{
    {
        Runner runner;
        const ProductSchedule before = runner.stored();
        runner.route.host.server.enqueue(HttpAnswer::json(oneFinding("By hand")));
        bool manualDone = false;
        // A manual research job for another product is still running when the pass starts.
        ASSERT_TRUE(runner.research.run(ResearchTest::product("Another"), runner.route.researchProvider(),
                                        [&](bool) { manualDone = true; }));
        runner.pass();
        // The pass skips the schedule without recording anything, so the slot stays due.
        EXPECT_EQ(runner.stored(), before);
        ASSERT_TRUE(TestSupport::processEventsUntil([&] { return manualDone; }));
        // The only request so far is the manual one.
        EXPECT_EQ(runner.route.host.server.requestCount(), 1);

        // Once that job has ended, the next pass takes the slot up.
        runner.route.host.server.enqueue(HttpAnswer::json(oneFinding()));
        // The skipped slot has no attempt time, so it is taken up at once, without the one-hour
        // wait.
        runner.pass();
        EXPECT_EQ(runner.route.host.server.requestCount(), 2);
        EXPECT_EQ(runner.stored().lastCompletedSlot, runner.slot);
    }
    {
        Runner runner;
        const ProductSchedule before = runner.stored();
        // With its product gone, the schedule is left exactly as stored and no request is made.
        ASSERT_TRUE(runner.products.delete_(runner.product().id));
        runner.pass();
        EXPECT_EQ(runner.stored(), before);
        EXPECT_EQ(runner.route.host.server.requestCount(), 0);
    }
}

TEST(ScheduledResearch, AProviderThatCannotBeBuiltLeavesItsSentence)
{
    Runner runner;
    int built = 0;
    // The factory is called once for the one due schedule and fails, so the vendor is never asked.
    runner.pass([&]() -> QSAgents::AgentResult<QSAgents::AgentProviderPtr> {
        ++built;
        return QSAgents::AgentError::notConfigured(QStringLiteral("Configure an AI connection."));
    });
    EXPECT_EQ(built, 1);
    const ProductSchedule s = runner.stored();
    // The error's sentence becomes lastError, and lastAttemptAt is set. A later pass therefore
    // waits an hour before building the provider again.
    EXPECT_EQ(s.lastError, u"Configure an AI connection.");
    EXPECT_EQ(s.lastAttemptAt, runner.now);
    EXPECT_FALSE(s.inFlightSlot);
    EXPECT_FALSE(s.lastCompletedSlot);
    EXPECT_EQ(runner.route.host.server.requestCount(), 0);
}

TEST(ScheduledResearch, TheUsersChangesDuringAJobWin)
{
    const struct Case {
        const char* name;
        bool deleteIt;
    } cases[] = {{"savedAgain", false}, {"deleted", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner runner;
        runner.route.host.server.enqueue(HttpAnswer::json(oneFinding()));
        // The request is not pumped here, so the pass is still running. The in-flight mark is
        // already in the store.
        runner.startPass();
        ASSERT_TRUE(runner.schedules.checking());
        ASSERT_TRUE(runner.stored().inFlightSlot);
        // The job's answer reaches the main thread only through its event loop.
        ProductSchedule edited = runner.stored();
        edited.inFlightSlot.reset();
        edited.lastAttemptAt.reset();
        edited.hour = 18;
        ASSERT_TRUE(c.deleteIt ? runner.schedules.delete_(edited.productID) : runner.schedules.save(edited));
        // A trigger meanwhile finds the pass running and returns at once.
        bool secondDone = false;
        // A second check while a pass is running calls its completion synchronously and starts
        // nothing.
        runner.schedules.check(runner.products, runner.research, *runner.route.settings, runner.route.usage,
                               runner.now, utc, {}, [&] { secondDone = true; });
        EXPECT_TRUE(secondDone);
        ASSERT_TRUE(TestSupport::processEventsUntil([&] { return runner.finished; }));
        // When the job ends, its outcome is not written over the user's change. The edited record
        // stays exactly as saved, or the list stays empty after a delete.
        EXPECT_EQ(runner.schedules.schedules(), c.deleteIt ? QList<ProductSchedule>{} : QList<ProductSchedule>{edited});
        EXPECT_EQ(runner.route.host.server.requestCount(), 1);
    }
}

TEST(ScheduledResearch, DueSchedulesRunOneAfterAnotherInStoredOrder)
{
    Runner runner;
    // The second product's schedule is appended after the first one's.
    runner.addProduct(ResearchTest::product("Second"));
    runner.route.host.server.enqueue(HttpAnswer::json(oneFinding("First's")));
    runner.route.host.server.enqueue(HttpAnswer::json(oneFinding("Second's")));
    runner.pass();
    ASSERT_EQ(runner.route.host.server.requestCount(), 2);
    // The first request names the fixture product and the second names "Second". The runs follow
    // stored order, one after the other.
    EXPECT_TRUE(TestSupport::jsonBody(runner.route.host.received(0))[u"messages"][0][u"content"].toString().startsWith(
        u"Product: Tidepool\n"));
    EXPECT_TRUE(TestSupport::jsonBody(runner.route.host.received(1))[u"messages"][0][u"content"].toString().startsWith(
        u"Product: Second\n"));
    // The clock did not move between the two runs, so both record the same attempt time and slot.
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_EQ(runner.stored(i).lastAttemptAt, runner.now);
        EXPECT_EQ(runner.stored(i).lastCompletedSlot, runner.slot);
    }
    ASSERT_EQ(runner.research.findings().size(), 2);
    // Findings are stored in run order, so the first product's finding comes first.
    EXPECT_EQ(runner.research.findings()[0].name, u"First's");
}

TEST(ScheduledResearch, AFailedInFlightMarkEndsThisPassAndEveryLaterOne)
{
    Runner runner;
    // The data folder becomes a file: no schedule can be written any more.
    ScheduleStore blocked(runner.route.folder.path("blocked/schedules.json"));
    ASSERT_TRUE(blocked.save(runner.stored()));
    ASSERT_TRUE(QDir(runner.route.folder.path("blocked")).removeRecursively());
    runner.route.folder.write("blocked", "not a folder");

    bool finished = false;
    // The pass cannot write its in-flight mark. It ends at once and sends nothing.
    blocked.check(runner.products, runner.research, *runner.route.settings, runner.route.usage, runner.now, utc, {},
                  [&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(blocked.checking());
    // The failed save leaves the store unable to save.
    EXPECT_FALSE(blocked.canSave());
    // The failed mark is not left in memory either.
    EXPECT_FALSE(blocked.schedules()[0].inFlightSlot);

    finished = false;
    // Two hours later the pass still ends at once without a request, because the store can no
    // longer save.
    blocked.check(runner.products, runner.research, *runner.route.settings, runner.route.usage,
                  runner.now.addingSeconds(7200), utc, {}, [&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(runner.route.host.server.requestCount(), 0);
}

TEST(ScheduledResearch, StartPassesAtOnceEveryQuarterHourAndOnceAfterAWake)
{
    Runner runner;
    runner.route.host.server.setHandler([](const TestSupport::HttpRequest&) { return HttpAnswer::json(oneFinding()); });
    int passes = 0;
    // The store's clock is the test's: the wall clock and the monotonic clock
    // of the wake watch too.
    auto wall = std::make_shared<QSCore::Date>(runner.now);
    auto monotonic = std::make_shared<qint64>(0);
    // A second store on the same schedule file, given the test's wall clock and UTC calendar.
    ScheduleStore store(runner.route.folder.path("schedules.json"),
                        {[wall] { return *wall; }, [] { return utc; }});
    // A pass is counted each time checkingChanged reports that checking has started.
    QObject::connect(&store, &ScheduleStore::checkingChanged, [&] {
        if (store.checking())
            ++passes;
    });
    WakeWatch* wake = nullptr;
    const auto start = [&] {
        // start takes a factory that builds the wake watch under a parent. The pointer is kept so
        // the test can call probe itself.
        store.start(runner.products, runner.research, *runner.route.settings, runner.route.usage, [&](QObject* parent) {
            wake = new WakeWatch(std::nullopt, {[wall] { return *wall; }, [monotonic] { return *monotonic; }}, parent);
            return wake;
        });
    };
    start();
    EXPECT_TRUE(store.started());
    EXPECT_EQ(passes, 0); // the first pass comes from the event loop, after start returned
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return passes == 1 && !store.checking(); }));
    EXPECT_EQ(runner.route.host.server.requestCount(), 1);
    EXPECT_EQ(store.schedules()[0].lastCompletedSlot, runner.slot);

    // Starting again adds no second timer, watch or pass.
    WakeWatch* first = wake;
    start();
    QCoreApplication::processEvents();
    EXPECT_EQ(wake, first);
    EXPECT_EQ(passes, 1);

    QTimer* activity = nullptr;
    // Takes the store's direct QTimer child. 900000 ms is 15 minutes.
    for (QTimer* timer : store.findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
        activity = timer;
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->interval(), 900'000);
    EXPECT_TRUE(activity->isActive());
    // Firing timeout by hand starts a pass at once. Today's slot is already completed, so that
    // pass sends nothing: the count is still 2 after the wake pass below.
    ASSERT_TRUE(QMetaObject::invokeMethod(activity, "timeout"));
    EXPECT_EQ(passes, 2);

    // An ordinary minute: no wake.
    *wall = wall->addingSeconds(60);
    *monotonic += 60'000;
    wake->probe();
    EXPECT_EQ(passes, 2);
    // Two hours on the wall clock, a minute on the monotonic clock: the
    // computer slept. Exactly one pass, at the time it woke.
    *wall = at("2025-05-06T11:00:00Z");
    *monotonic += 60'000;
    wake->probe();
    // A second probe with no clock change starts no further pass.
    wake->probe();
    EXPECT_EQ(passes, 3);
    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return !store.checking(); }));
    EXPECT_EQ(runner.route.host.server.requestCount(), 2);
    EXPECT_EQ(store.schedules()[0].lastCompletedSlot, at("2025-05-06T09:00:00Z"));
}

} // namespace
