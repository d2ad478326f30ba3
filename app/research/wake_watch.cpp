/*
 * Emits woke() when the computer resumes from sleep, using one of two sources chosen once in the
 * constructor. If logind's PrepareForSleep signal can be connected on the given bus, that is the
 * only source and no timer exists. Otherwise a timer runs probe(), which compares how far the wall
 * and monotonic clocks moved since the previous probe.
 */
#include "wake_watch.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace Quillstar {

namespace {

constexpr auto logindService = "org.freedesktop.login1";
constexpr auto logindPath = "/org/freedesktop/login1";
constexpr auto logindInterface = "org.freedesktop.login1.Manager";

// True only for a connected bus with an interface on which logind's name is registered.
bool hasLogind(const QDBusConnection& bus)
{
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QString::fromLatin1(logindService)).value();
}

} // namespace

WakeWatch::WakeWatch(std::optional<QDBusConnection> bus, WakeClocks clocks, QObject* parent)
    : QObject(parent), m_clocks(std::move(clocks))
{
    if (!m_clocks.monotonicMilliseconds) {
        // A shared pointer keeps the started timer alive inside the copyable std::function.
        auto elapsed = std::make_shared<QElapsedTimer>();
        elapsed->start();
        m_clocks.monotonicMilliseconds = [elapsed] { return elapsed->elapsed(); };
    }
    // Only logind's own signals count: the sender is checked by the bus.
    if (bus && hasLogind(*bus))
        m_logind = bus->connect(QString::fromLatin1(logindService), QString::fromLatin1(logindPath),
                                QString::fromLatin1(logindInterface), QStringLiteral("PrepareForSleep"), this,
                                SLOT(prepareForSleep(bool)));
    // m_logind holds the result of connect(), so a failed connection still falls through to
    // probing.
    if (m_logind)
        return;
    // Baselines are taken before the timer starts, so the first probe measures from construction.
    m_lastWall = m_clocks.wall();
    m_lastMonotonic = m_clocks.monotonicMilliseconds();
    m_timer = new QTimer(this);
    m_timer->setInterval(probeMilliseconds);
    // A very coarse timer is enough, because only gaps above jumpSeconds (60 s) count.
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_timer, &QTimer::timeout, this, &WakeWatch::probe);
    m_timer->start();
}

void WakeWatch::prepareForSleep(bool starting)
{
    // Only false, the resume half of the signal, is a wake.
    if (!starting)
        emit woke();
}

void WakeWatch::probe()
{
    const QSCore::Date wall = m_clocks.wall();
    const qint64 monotonic = m_clocks.monotonicMilliseconds();
    const double wallSeconds = wall.secondsSince(m_lastWall);
    const double monotonicSeconds = double(monotonic - m_lastMonotonic) / 1000.0;
    // Baselines move before the check, so each probe compares with the previous one only.
    m_lastWall = wall;
    m_lastMonotonic = monotonic;
    // For example, with the wall clock up 660 s and the monotonic clock up 60 s, 600 exceeds 60
    // and woke() fires. A wall clock set backwards gives a negative gap and nothing fires.
    if (wallSeconds - monotonicSeconds > jumpSeconds)
        emit woke();
}

} // namespace Quillstar
