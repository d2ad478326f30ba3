#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

namespace TestSupport {

// Runs the main thread's event loop until `done()` holds. The bound only keeps
// a broken test from hanging; no test depends on how long anything takes.
inline bool processEventsUntil(const std::function<bool()>& done, int boundMilliseconds = 60000)
{
    QDeadlineTimer bound(boundMilliseconds);
    while (!done()) {
        if (bound.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

} // namespace TestSupport
