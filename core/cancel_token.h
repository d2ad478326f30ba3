#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

namespace QSCore {

// The side of a cancellation that background work sees. Work checks it at its own
// safe points, sleeps on it, or registers a CancelCallback to interrupt a
// blocking wait (abort a network reply, end a child process). Copies share
// one state and may be used from any thread. A default token is never cancelled.
class CancelToken {
public:
    CancelToken() = default;

    bool isCancelled() const { return m_token.stop_requested(); }

    // Waits for the duration, or less when the work is cancelled meanwhile;
    // true when it was cancelled.
    bool waitFor(std::chrono::nanoseconds duration) const;

    const std::stop_token& stopToken() const { return m_token; }

private:
    friend class CancelSource;
    explicit CancelToken(std::stop_token token) : m_token(std::move(token)) {}

    std::stop_token m_token;
};

// The side that cancels. A source made from a parent token is cancelled with
// its parent too, so a part of a job can be stopped alone (a check past its
// time limit) while cancelling the whole job still reaches every part.
class CancelSource {
public:
    CancelSource() = default;
    explicit CancelSource(const CancelToken& parent);

    CancelToken token() const { return CancelToken(m_source.get_token()); }
    void cancel() { m_source.request_stop(); }
    bool isCancelled() const { return m_source.stop_requested(); }

private:
    std::stop_source m_source;
    std::unique_ptr<std::stop_callback<std::function<void()>>> m_parentLink;
};

// Runs `callback` once when the token is cancelled, on the thread that cancels
// it, or at once on this thread when it already is. It must be quick and
// thread-safe: to reach an object of another thread, post to it. The
// destructor unregisters the callback and, when it is running on another
// thread, waits for it to return, so what it captures may die after this object.
class CancelCallback {
public:
    CancelCallback(const CancelToken& token, std::function<void()> callback);
    CancelCallback(const CancelCallback&) = delete;
    CancelCallback& operator=(const CancelCallback&) = delete;

private:
    std::stop_callback<std::function<void()>> m_callback;
};

} // namespace QSCore
