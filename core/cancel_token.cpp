/*
 * Implements the cancellable sleep and the links that tie a child source or a callback to a token.
 */
#include "cancel_token.h"

#include <condition_variable>
#include <mutex>

namespace QSCore {

bool CancelToken::waitFor(std::chrono::nanoseconds duration) const
{
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    std::unique_lock lock(mutex);
    // The predicate never holds, so the wait ends only at the timeout or on cancellation; the
    // local mutex guards nothing shared.
    wakeUp.wait_for(lock, m_token, duration, [] { return false; });
    return isCancelled();
}

// m_source is declared before m_parentLink, so it exists when copied here; the copy shares its
// stop state, and a parent that is already cancelled cancels this source at once.
CancelSource::CancelSource(const CancelToken& parent)
    : m_parentLink(std::make_unique<std::stop_callback<std::function<void()>>>(
          parent.stopToken(), [source = m_source]() mutable { source.request_stop(); }))
{
}

CancelCallback::CancelCallback(const CancelToken& token, std::function<void()> callback)
    : m_callback(token.stopToken(), std::move(callback))
{
}

} // namespace QSCore
