#include "time_limit.h"

#include "agents/continuous_clock.h"

#include <algorithm>
#include <cmath>

namespace QSAgents {

TimeLimit::TimeLimit(double seconds, const QSCore::CancelToken& parent) : m_source(parent)
{
    if (!(seconds > 0)) {
        m_expired = true;
        m_source.cancel();
    } else if (std::isfinite(seconds)) {
        m_watcher = std::thread([this, seconds] { watch(seconds); });
    }
}

TimeLimit::~TimeLimit()
{
    finish();
}

bool TimeLimit::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_wakeUp.notify_all();
    if (m_watcher.joinable())
        m_watcher.join();
    std::lock_guard lock(m_mutex);
    return m_expired;
}

void TimeLimit::watch(double limitSeconds)
{
    using namespace std::chrono;
    // Limits beyond a century are as good as none, and keep the arithmetic in range.
    const auto limit = duration_cast<ContinuousClock::duration>(duration<double>(std::min(limitSeconds, 3.2e9)));
    const auto deadline = ContinuousClock::now() + limit;

    std::unique_lock lock(m_mutex);
    while (!m_finished) {
        const auto left = deadline - ContinuousClock::now();
        if (left <= ContinuousClock::duration::zero()) {
            m_expired = true;
            lock.unlock();
            m_source.cancel();
            return;
        }
        // The condition variable waits on a clock that stops during suspend:
        // wake at least once a second to look at the continuous clock again.
        m_wakeUp.wait_for(lock, std::min<ContinuousClock::duration>(left, seconds(1)));
    }
}

} // namespace QSAgents
