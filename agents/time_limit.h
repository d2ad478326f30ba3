#pragma once

#include "core/cancel_token.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace QSAgents {

// A time limit on a piece of blocking work. The work runs with `token()`;
// when the limit passes first, that token is cancelled, so the work really
// stops (a reply is aborted, a child process ended) instead of being left
// behind. Cancelling the parent cancels `token()` as well. The limit is
// measured on the continuous clock.
//
//     TimeLimit limit(90, cancel);
//     auto result = provider.run(request, limit.token());
//     if (limit.finish()) ... // the time ran out first: `result` is discarded
class TimeLimit {
public:
    // `seconds` that are not a positive number end the limit at once; an
    // infinite limit never ends.
    TimeLimit(double seconds, const QSCore::CancelToken& parent);
    ~TimeLimit();
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

    QSCore::CancelToken token() const { return m_source.token(); }

    // Stops the clock; true when the limit had passed before.
    bool finish();

private:
    void watch(double limitSeconds);

    QSCore::CancelSource m_source;
    std::mutex m_mutex;
    std::condition_variable m_wakeUp;
    bool m_finished = false;
    bool m_expired = false;
    std::thread m_watcher;
};

} // namespace QSAgents
