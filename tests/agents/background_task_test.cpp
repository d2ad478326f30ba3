/*
 * Checks startBackgroundTask and runOnMainThread by what they visibly do. Work runs on a thread
 * other than the caller's, and its result comes back on the caller's thread while
 * processEventsUntil pumps events. Cancelling the returned BackgroundTask reaches the work's
 * CancelToken. A result meant for a destroyed receiver, or for a process whose application has
 * already ended, is dropped rather than delivered. Each test starts a task and then pumps events
 * until a flag set by the delivery, or by the result's destructor, turns true. The last test
 * starts a second copy of this program in a named child mode so that shutdown order can be
 * observed.
 */
#include "agents/agent_result.h"
#include "core/background_task.h"
#include "tests/support/event_wait.h"
#include "tests/support/child_mode.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

using namespace QSAgents;
using namespace QSCore;
using namespace std::chrono_literals;
using TestSupport::processEventsUntil;

TEST(BackgroundTask, WorkRunsOffTheMainThreadAndItsResultComesBackOnIt)
{
    QObject receiver;
    // Both start null, and the two callbacks record the thread each ran on, so the threads can be
    // compared once delivery has happened.
    QThread* workThread = nullptr;
    QThread* deliveryThread = nullptr;
    std::optional<AgentResult<int>> delivered;
    startBackgroundTask(
        &receiver,
        [&workThread](const CancelToken&) -> AgentResult<int> {
            workThread = QThread::currentThread();
            return 42;
        },
        [&](AgentResult<int> result) {
            deliveryThread = QThread::currentThread();
            delivered = std::move(result);
        });
    // The delivery callback runs only while this thread processes events, which the deliveryThread
    // check below confirms.
    ASSERT_TRUE(processEventsUntil([&] { return delivered.has_value(); }));
    EXPECT_EQ(delivered->value(), 42);
    EXPECT_EQ(deliveryThread, QThread::currentThread());
    EXPECT_NE(workThread, QThread::currentThread());
}

TEST(BackgroundTask, EveryJobHasAThreadOfItsOwn)
{
    // Eight jobs that each wait for all the others could never finish on a
    // small shared pool.
    constexpr int jobs = 8;
    QObject receiver;
    // The counter is shared by pointer, and each job's lambda holds a copy, so it lives as long as
    // any job thread still uses it.
    auto started = std::make_shared<std::atomic<int>>(0);
    int delivered = 0;
    for (int i = 0; i < jobs; ++i) {
        startBackgroundTask(
            &receiver,
            [started](const CancelToken&) -> AgentResult<bool> {
                ++*started;
                // Each job spins until all eight have started, so this ends only if eight jobs run
                // at the same time.
                while (*started < jobs)
                    std::this_thread::sleep_for(1ms);
                return true;
            },
            [&](AgentResult<bool> result) { delivered += result.value() ? 1 : 0; });
    }
    ASSERT_TRUE(processEventsUntil([&] { return delivered == jobs; }));
}

TEST(BackgroundTask, CancellingStopsTheWorkAndItStillReportsBack)
{
    QObject receiver;
    std::optional<AgentResult<int>> delivered;
    const BackgroundTask task = startBackgroundTask(
        &receiver,
        [](const CancelToken& cancel) -> AgentResult<int> {
            // waitFor returns true once cancelled; false would mean a full day passed, so in
            // practice the job ends only by cancellation.
            if (cancel.waitFor(24h))
                return Cancelled{};
            return 1;
        },
        [&](AgentResult<int> result) { delivered = std::move(result); });
    // cancel() is callable on a const task, and isCancelled reflects it at once, before the work
    // has seen the request.
    EXPECT_FALSE(task.isCancelled());
    task.cancel();
    EXPECT_TRUE(task.isCancelled());
    ASSERT_TRUE(processEventsUntil([&] { return delivered.has_value(); }));
    // Cancelling does not suppress delivery: the callback still runs, carrying the Cancelled
    // result the work returned.
    EXPECT_TRUE(delivered->isCancelled());
}

TEST(BackgroundTask, NothingIsDeliveredToAReceiverThatIsGone)
{
    // Kept on the heap so it can be destroyed while the job is still blocked.
    auto receiver = std::make_unique<QObject>();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Set by the result's deleter, it shows the result was released even though no callback ran.
    auto resultDropped = std::make_shared<std::atomic<bool>>(false);
    struct Result {
        std::shared_ptr<std::atomic<bool>> dropped;
    };
    bool delivered = false;
    startBackgroundTask(
        receiver.get(),
        [released, resultDropped](const CancelToken&) {
            // Blocks until after the receiver is destroyed, so the result is produced only once
            // the receiver is gone.
            released.wait();
            // The custom deleter sets the shared flag before freeing, which is the only sign this
            // test gets that the result was discarded.
            return std::shared_ptr<Result>(new Result{resultDropped}, [](Result* r) {
                *r->dropped = true;
                delete r;
            });
        },
        [&](std::shared_ptr<Result>) { delivered = true; });
    // Order matters: the receiver must be gone before the job is released, or the result could be
    // delivered to a live receiver.
    receiver.reset();
    release.set_value();
    // Waits on the deleter flag rather than on delivery, since no delivery is expected; the freed
    // result marks the job's end.
    ASSERT_TRUE(processEventsUntil([&] { return resultDropped->load(); }));
    EXPECT_FALSE(delivered);
}

TEST(BackgroundTask, WorkCanRunAShortStepOnTheMainThread)
{
    const QThread* mainThread = QThread::currentThread();
    const QThread* stepThread = nullptr;
    // Called on the main thread itself, the step has already run when runOnMainThread returns, so
    // stepThread can be checked at once.
    EXPECT_TRUE(runOnMainThread([&] { stepThread = QThread::currentThread(); }));
    EXPECT_EQ(stepThread, mainThread);

    QObject receiver;
    std::optional<AgentResult<bool>> delivered;
    int counter = 0; // main-thread state, touched by the work only through the step
    startBackgroundTask(
        &receiver,
        [&](const CancelToken&) -> AgentResult<bool> {
            bool onMain = false;
            // From the work thread, the step is handed to the main thread, which runs it while
            // processEventsUntil pumps events. onMain is read after the call returns, so the call
            // waits for the step.
            const bool ran = runOnMainThread([&] {
                onMain = QThread::currentThread() == mainThread;
                ++counter;
            });
            return ran && onMain;
        },
        [&](AgentResult<bool> result) { delivered = std::move(result); });
    ASSERT_TRUE(processEventsUntil([&] { return delivered.has_value(); }));
    EXPECT_TRUE(delivered->value());
    // The count of 1 shows the step ran exactly once.
    EXPECT_EQ(counter, 1);
}

// A job that ends after the application object is gone: its result is
// dropped quietly. The child waits for the job in a static destructor, which
// runs after main() has destroyed the application.
namespace {

// Its static instance is destroyed after main returns. The destructor releases the job, then waits
// up to 60 seconds for the result's destructor to fulfil resultDropped.
struct LateJob {
    std::promise<void> release;
    std::promise<void> resultDropped;
    ~LateJob()
    {
        release.set_value();
        const bool dropped = resultDropped.get_future().wait_for(60s) == std::future_status::ready;
        // Leave without the leak check: the job's thread object can no longer
        // be deleted once the event loop is gone, which is expected here.
        std::_Exit(dropped ? 0 : 3);
    }
};

// Registers the late-job mode that the parent test starts with --child late-job. It starts the job
// and returns without waiting, leaving the job blocked on release.
const TestSupport::ChildMode lateJob("late-job", [](const QStringList&) {
    static LateJob job;
    static QObject receiver;
    // Its destructor fulfils the promise. The move constructor empties the source so that only one
    // object ever does, since setting a std::promise twice throws std::future_error.
    struct Result {
        std::promise<void>* dropped;
        ~Result()
        {
            if (dropped)
                dropped->set_value();
        }
        Result(std::promise<void>* d) : dropped(d) {}
        Result(Result&& other) noexcept : dropped(std::exchange(other.dropped, nullptr)) {}
    };
    startBackgroundTask(
        &receiver,
        [released = job.release.get_future().share()](const CancelToken&) {
            released.wait();
            return std::make_shared<Result>(&job.resultDropped);
        },
        [](std::shared_ptr<Result>) { std::_Exit(4); });
    return 0;
});

} // namespace

TEST(BackgroundTask, AResultArrivingAfterShutdownIsDropped)
{
    QProcess child;
    child.start(TestSupport::programPath(), {QStringLiteral("--child"), QStringLiteral("late-job")});
    // The 120000 ms wait is twice the child's 60-second wait, so a child that times out still
    // reports its own exit code.
    ASSERT_TRUE(child.waitForFinished(120000));
    // The child's standard error is printed alongside a failure to help diagnose it.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}
