#pragma once

#include "core/date.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace Quillstar {

// The time and the timed calls of the hand-off store. The application's runs
// them on the main thread's event loop; tests move a clock of their own on.
class HandoffClock {
public:
    virtual ~HandoffClock();

    virtual QSCore::Date now() const = 0;
    // Calls `work` once after the delay, on the main thread, unless `context`
    // is gone by then.
    virtual void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> work) = 0;

    // The wall clock and single-shot timers of the running event loop.
    static std::shared_ptr<HandoffClock> eventLoop();
};

} // namespace Quillstar
