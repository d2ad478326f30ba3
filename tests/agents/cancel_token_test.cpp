/*
 * Tests CancelSource, CancelToken, CancelCallback and TimeLimit. A token follows its source, and a
 * child source follows its parent but not the other way round. Callbacks run once, and only while
 * registered. TimeLimit cancels its token when its seconds pass, and finish() says whether the
 * limit, rather than the parent, caused the cancellation.
 */
#include "core/cancel_token.h"
#include "agents/time_limit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using namespace QSAgents;
using namespace QSCore;
using namespace std::chrono_literals;

TEST(CancelToken, DefaultTokenIsNeverCancelled)
{
    const CancelToken token;
    EXPECT_FALSE(token.isCancelled());
    EXPECT_FALSE(token.waitFor(1ms));
}

TEST(CancelToken, CancellingReachesCopiesChildrenAndCallbacks)
{
    CancelSource source;
    const CancelToken token = source.token();
    // A source built from a token is a child that is cancelled whenever that token is.
    CancelSource child(token);
    const CancelToken childToken = child.token();

    int calls = 0;
    CancelCallback callback(token, [&] { ++calls; });
    {
        // Destroying this callback before the cancel unregisters it; an extra 100 in calls would
        // show it ran anyway.
        CancelCallback unregistered(token, [&] { calls += 100; });
    }
    EXPECT_FALSE(childToken.isCancelled());

    source.cancel();
    // A second cancel is a no-op, so calls stays at 1.
    source.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_TRUE(childToken.isCancelled());
    EXPECT_EQ(calls, 1);

    // A callback registered after the fact runs at once.
    CancelCallback late(token, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST(CancelToken, ChildCancelledAloneLeavesItsParent)
{
    CancelSource parent;
    CancelSource child(parent.token());
    child.cancel();
    EXPECT_TRUE(child.isCancelled());
    EXPECT_FALSE(parent.isCancelled());
}

TEST(CancelToken, WaitEndsWhenAnotherThreadCancels)
{
    CancelSource source;
    std::atomic<bool> waiting = false;
    std::thread canceller([&] {
        while (!waiting)
            std::this_thread::yield();
        source.cancel();
    });
    // The cancel may land before or during the wait, and waitFor must return true in both orders.
    waiting = true;
    // Far longer than any test run: only the cancellation can end this wait.
    EXPECT_TRUE(source.token().waitFor(24h));
    canceller.join();
}

TEST(TimeLimit, WorkThatEndsInTimeKeepsItsResult)
{
    TimeLimit limit(3600, CancelToken());
    EXPECT_FALSE(limit.token().isCancelled());
    // finish() returns false because the limit did not run out.
    EXPECT_FALSE(limit.finish());
    EXPECT_FALSE(limit.token().isCancelled());
}

TEST(TimeLimit, PassingTheLimitCancelsTheWork)
{
    // The 0.05-second limit is the only thing that can cancel this token.
    TimeLimit limit(0.05, CancelToken());
    // Work that only ever ends by being cancelled.
    EXPECT_TRUE(limit.token().waitFor(24h));
    EXPECT_TRUE(limit.finish());
}

TEST(TimeLimit, CancellingTheParentIsNotARunOutLimit)
{
    CancelSource parent;
    TimeLimit limit(3600, parent.token());
    parent.cancel();
    EXPECT_TRUE(limit.token().isCancelled());
    // finish() is false: the token was cancelled by the parent, not by the time running out.
    EXPECT_FALSE(limit.finish());
}

TEST(TimeLimit, LimitsThatAreNotPositiveEndAtOnceAndInfiniteOnesNever)
{
    // Zero, negative and NaN limits all cancel the token at construction, and finish() reports
    // each as run out.
    for (double seconds : {0.0, -1.0, std::nan("")}) {
        TimeLimit limit(seconds, CancelToken());
        EXPECT_TRUE(limit.token().isCancelled()) << seconds;
        EXPECT_TRUE(limit.finish());
    }
    TimeLimit endless(std::numeric_limits<double>::infinity(), CancelToken());
    // An infinite limit never fires, so finish() returns false.
    EXPECT_FALSE(endless.finish());
}
