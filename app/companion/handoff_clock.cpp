#include "handoff_clock.h"

#include <QTimer>

namespace Quillstar {

namespace {

class EventLoopClock final : public HandoffClock {
public:
    QSCore::Date now() const override { return QSCore::Date::now(); }

    void after(std::chrono::milliseconds delay, QObject* context, std::function<void()> work) override
    {
        // Timers of that context die with it, so a gone store is never called.
        QTimer::singleShot(delay, Qt::CoarseTimer, context, std::move(work));
    }
};

} // namespace

HandoffClock::~HandoffClock() = default;

std::shared_ptr<HandoffClock> HandoffClock::eventLoop()
{
    return std::make_shared<EventLoopClock>();
}

} // namespace Quillstar
