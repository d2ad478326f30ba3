#pragma once

#include "core/date.h"

#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <optional>

class QTimer;

namespace Quillstar {

// The clocks a WakeWatch compares.
struct WakeClocks {
    std::function<QSCore::Date()> wall = &QSCore::Date::now;
    std::function<qint64()> monotonicMilliseconds; // a QElapsedTimer's when unset
};

// Tells when the computer wakes from sleep. Where logind runs, its
// PrepareForSleep(false) signal on the system bus says so. Elsewhere a
// minute's probe compares the wall clock with the monotonic clock, which
// stands still while the computer sleeps: a jump between the two is a wake
// (or the clock was set, which costs no more than an extra look).
class WakeWatch : public QObject {
    Q_OBJECT

public:
    // A gap this much larger on the wall clock than on the monotonic clock is a wake.
    static constexpr double jumpSeconds = 60;
    static constexpr int probeMilliseconds = 60'000;

    // Listens to logind on `bus` when it is connected and logind is on it;
    // probes the clocks otherwise (pass nothing to probe in any case).
    explicit WakeWatch(std::optional<QDBusConnection> bus = QDBusConnection::systemBus(), WakeClocks clocks = {},
                       QObject* parent = nullptr);

    // Whether logind is the source.
    bool listensToLogind() const { return m_logind; }

    // Compares the clocks with the last probe; called every minute.
    void probe();

signals:
    void woke();

private slots:
    void prepareForSleep(bool starting);

private:
    WakeClocks m_clocks;
    bool m_logind = false;
    QTimer* m_timer = nullptr;
    QSCore::Date m_lastWall;
    qint64 m_lastMonotonic = 0;
};

} // namespace Quillstar
