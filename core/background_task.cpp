#include "background_task.h"

#include <condition_variable>
#include <mutex>

namespace QSCore {

void BackgroundTask::cancel() const
{
    if (m_source)
        m_source->cancel();
}

bool BackgroundTask::isCancelled() const
{
    return m_source && m_source->isCancelled();
}

CancelToken BackgroundTask::token() const
{
    return m_source ? m_source->token() : CancelToken();
}

namespace Detail {

namespace {

// Posting to the application object is safe only while it exists. The gate
// closes in a post routine, which the application calls first thing when it
// is destroyed, under the same lock that every post takes.
struct MainThreadGate {
    std::mutex mutex;
    bool closed = false;
};

MainThreadGate& gate()
{
    static MainThreadGate instance;
    static const bool registered = [] {
        qAddPostRoutine([] {
            std::lock_guard lock(gate().mutex);
            gate().closed = true;
        });
        return true;
    }();
    Q_UNUSED(registered);
    return instance;
}

} // namespace

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool postToMainThread(std::function<void()> call)
{
    MainThreadGate& g = gate();
    std::lock_guard lock(g.mutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (g.closed || !app)
        return false;
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
    return true;
}

void startThread(std::function<void()> body)
{
    QThread* thread = QThread::create(std::move(body));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace Detail

bool runOnMainThread(const std::function<void()>& call)
{
    if (Detail::isMainThread()) {
        call();
        return true;
    }

    struct State {
        std::mutex mutex;
        std::condition_variable wakeUp;
        bool over = false;
        bool ran = false;
    };
    // Ends the wait when the posted call is destroyed, whether it ran or the
    // application dropped it unrun while shutting down.
    struct Ticket {
        std::shared_ptr<State> state;
        ~Ticket()
        {
            if (!state)
                return;
            {
                std::lock_guard lock(state->mutex);
                state->over = true;
            }
            state->wakeUp.notify_all();
        }
    };
    auto state = std::make_shared<State>();
    auto ticket = std::make_shared<Ticket>();
    ticket->state = state;
    const bool posted = Detail::postToMainThread([ticket = std::move(ticket), &call] {
        call();
        std::lock_guard lock(ticket->state->mutex);
        ticket->state->ran = true;
    });
    if (!posted)
        return false;
    std::unique_lock lock(state->mutex);
    state->wakeUp.wait(lock, [&] { return state->over; });
    return state->ran;
}

} // namespace QSCore
