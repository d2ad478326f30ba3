#pragma once

#include "core/cancel_token.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace QSCore {

// How blocking work runs: AI calls (on the network, on a child process that
// may run for a quarter of an hour), the work export, rendering, restoring
// and large reads. Each job gets a thread of its own, never a shared pool that
// a few long jobs could fill. The job checks a CancelToken; its result comes
// back to the main thread through the event loop, and only while the object
// that asked for it still exists (a QPointer guards it). The main thread never
// waits for a job.
//
//     m_task = startBackgroundTask(this,
//         [provider, request](const CancelToken& cancel) { return provider->run(request, cancel); },
//         [this](AgentResult<AgentResponse> result) { ... }); // on the main thread
//
// `work` must not throw. Its result is delivered also when the job was
// cancelled, so the receiver always hears back.

// A started job; copies share it.
class BackgroundTask {
public:
    BackgroundTask() = default; // no job

    // Asks the job to stop; it still delivers its (cancelled) result.
    void cancel() const;
    bool isCancelled() const;
    CancelToken token() const;

private:
    explicit BackgroundTask(std::shared_ptr<CancelSource> source) : m_source(std::move(source)) {}
    template <class Work, class Deliver>
    friend BackgroundTask startBackgroundTask(QObject* receiver, Work work, Deliver deliver);

    std::shared_ptr<CancelSource> m_source;
};

namespace Detail {

bool isMainThread();
// Queues `call` on the main thread's event loop; false once the application
// is shutting down, when nothing may be posted to it any more.
bool postToMainThread(std::function<void()> call);
void startThread(std::function<void()> body);

// Makes a move-only callable fit in a std::function.
template <class F>
std::function<void()> shared(F f)
{
    return [p = std::make_shared<F>(std::move(f))] { (*p)(); };
}

} // namespace Detail

// Runs `work(token)` on a new thread and hands its result to `deliver` on the
// main thread, unless `receiver` was destroyed by then. Call on the main
// thread, with a receiver that lives there.
template <class Work, class Deliver>
BackgroundTask startBackgroundTask(QObject* receiver, Work work, Deliver deliver)
{
    Q_ASSERT(Detail::isMainThread());
    Q_ASSERT(receiver && receiver->thread() == QThread::currentThread());
    BackgroundTask task(std::make_shared<CancelSource>());
    QPointer<QObject> guard(receiver);
    Detail::startThread(Detail::shared(
        [token = task.token(), guard, work = std::move(work), deliver = std::move(deliver)]() mutable {
            auto result = work(std::as_const(token));
            // The guard is only read on the main thread, where the receiver lives and dies.
            Detail::postToMainThread(Detail::shared(
                [guard, deliver = std::move(deliver), result = std::move(result)]() mutable {
                    if (guard)
                        deliver(std::move(result));
                }));
        }));
    return task;
}

// Runs `call` on the main thread and waits until it has run. On the main
// thread itself it runs at once. False when it could not run because the
// application is shutting down. For the short trips a job makes to state that
// lives on the main thread (a budget check, a usage record); the main thread
// never waits for a worker, so this cannot deadlock.
bool runOnMainThread(const std::function<void()>& call);

} // namespace QSCore
