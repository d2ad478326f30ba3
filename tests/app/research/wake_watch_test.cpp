#include "research/wake_watch.h"

#include "tests/support/event_wait.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

using namespace Quillstar;

namespace {

TEST(WakeWatch, AJumpOfTheWallClockPastTheMonotonicClockIsAWake)
{
    const struct Case {
        const char* name;
        double wallSeconds;
        qint64 monotonicMilliseconds;
        bool woke;
    } cases[] = {
        {"ordinaryMinute", 60, 60'000, false},
        {"lateTimer", 400, 400'000, false},
        {"justUnderTheJump", 120, 60'001, false},
        {"slept", 7200, 60'000, true},
        {"clockSetBack", -3600, 60'000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto wall = std::make_shared<QSCore::Date>(QSCore::Date{757382400});
        auto monotonic = std::make_shared<qint64>(5'000);
        WakeWatch watch(std::nullopt, {[wall] { return *wall; }, [monotonic] { return *monotonic; }});
        EXPECT_FALSE(watch.listensToLogind());
        QSignalSpy woke(&watch, &WakeWatch::woke);
        *wall = wall->addingSeconds(c.wallSeconds);
        *monotonic += c.monotonicMilliseconds;
        watch.probe();
        EXPECT_EQ(woke.count(), c.woke ? 1 : 0);
        // Each probe compares with the one before: the jump counts once.
        *wall = wall->addingSeconds(60);
        *monotonic += 60'000;
        watch.probe();
        EXPECT_EQ(woke.count(), c.woke ? 1 : 0);
    }
}

// logind's signal over a real bus: the test plays logind on the session bus
// (the system bus belongs to the machine), which the tests' runner provides.
TEST(WakeWatch, LogindsPrepareForSleepFalseIsAWake)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    const QString logind = QStringLiteral("org.freedesktop.login1");
    if (!bus.registerService(logind))
        GTEST_SKIP() << "the logind name is taken on this bus";

    {
        WakeWatch watch(bus);
        EXPECT_TRUE(watch.listensToLogind());
        QSignalSpy woke(&watch, &WakeWatch::woke);
        const auto send = [&](bool starting) {
            QDBusMessage signal = QDBusMessage::createSignal(
                QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                QStringLiteral("PrepareForSleep"));
            signal << starting;
            EXPECT_TRUE(bus.send(signal));
        };
        send(true);
        send(false);
        EXPECT_TRUE(TestSupport::processEventsUntil([&] { return woke.count() >= 1; }));
        // Signals arrive in order: going to sleep was no wake.
        QCoreApplication::processEvents();
        EXPECT_EQ(woke.count(), 1);
    }
    bus.unregisterService(logind);

    // Without logind on the bus the watch probes the clocks instead.
    WakeWatch fallback(bus);
    EXPECT_FALSE(fallback.listensToLogind());
}

} // namespace
