#include "keyring_secret_store.h"

#include <QCoreApplication>
#include <QThread>
#include <qt6keychain/keychain.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace QSAgents {

namespace {

constexpr auto keyringClosed = "The keyring cannot be reached while Quillstar quits.";
constexpr auto keyringSilent = "The keyring did not answer.";
constexpr auto unstorableText = "The key holds a character that the keyring cannot store.";

// A job may wait while the user unlocks the keyring; this bound only ends the
// wait for a keyring service that has stopped answering.
constexpr auto answerBound = std::chrono::minutes(5);

// Codes of our own, beside QtKeychain's error codes.
constexpr int noAnswerCode = -1;

enum class Operation { read, write, remove };

struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QByteArray data;
};

// One keyring job in flight. The caller waits on it; it is over when the job
// finished, or when everything that could finish it was destroyed unrun (the
// keyring thread stopped while the application quit).
struct Pending {
    std::mutex mutex;
    std::condition_variable wakeUp;
    bool over = false;
    std::optional<JobOutcome> outcome;

    void end(std::optional<JobOutcome> result)
    {
        {
            std::lock_guard lock(mutex);
            if (over)
                return;
            over = true;
            outcome = std::move(result);
        }
        wakeUp.notify_all();
    }
};

struct Ticket {
    explicit Ticket(std::shared_ptr<Pending> p) : pending(std::move(p)) {}
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;
    ~Ticket() { pending->end(std::nullopt); }

    std::shared_ptr<Pending> pending;
};

class KeyringThread {
public:
    static KeyringThread* instance()
    {
        // Never destroyed: the thread stops when the application object goes,
        // and a late caller then finds it stopped.
        static KeyringThread* keyring = new KeyringThread;
        return keyring;
    }

    // Posts the job to the keyring thread and waits for it; nothing when it
    // could not run or did not answer.
    std::optional<JobOutcome> perform(Operation operation, const QString& service, const QString& account,
                                      const QString& text)
    {
        Q_ASSERT(QThread::currentThread() != &m_thread);
        auto pending = std::make_shared<Pending>();
        auto ticket = std::make_shared<Ticket>(pending);
        {
            std::lock_guard lock(m_mutex);
            if (m_stopped)
                return std::nullopt;
            QMetaObject::invokeMethod(
                m_context, [ticket = std::move(ticket), operation, service, account, text]() mutable {
                    start(std::move(ticket), operation, service, account, text);
                },
                Qt::QueuedConnection);
        }
        std::unique_lock lock(pending->mutex);
        if (!pending->wakeUp.wait_for(lock, answerBound, [&] { return pending->over; }))
            return std::nullopt;
        return pending->outcome;
    }

private:
    KeyringThread()
    {
        m_thread.setObjectName(QStringLiteral("Keyring"));
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread.start();
        qAddPostRoutine([] { instance()->stop(); });
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_thread.quit();
        m_thread.wait(QDeadlineTimer(5000));
    }

    // On the keyring thread.
    static void start(std::shared_ptr<Ticket> ticket, Operation operation, const QString& service,
                      const QString& account, const QString& text)
    {
        QKeychain::Job* job = nullptr;
        switch (operation) {
        case Operation::read: job = new QKeychain::ReadPasswordJob(service); break;
        case Operation::write: {
            auto* write = new QKeychain::WritePasswordJob(service);
            write->setTextData(text);
            job = write;
            break;
        }
        case Operation::remove: job = new QKeychain::DeletePasswordJob(service); break;
        }
        // A secret is kept in the keyring or not at all, never in a settings file.
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        job->setKey(account);
        QObject::connect(job, &QKeychain::Job::finished, job, [ticket = std::move(ticket)](QKeychain::Job* finished) {
            JobOutcome outcome{finished->error(), finished->errorString(), {}};
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished); read && !finished->error())
                outcome.data = read->binaryData();
            ticket->pending->end(std::move(outcome));
        });
        job->start();
    }

    QThread m_thread;
    QObject* m_context = nullptr;
    std::mutex m_mutex;
    bool m_stopped = false;
};

std::optional<JobOutcome> perform(Operation operation, const QString& service, const QString& account,
                                  const QString& text = {})
{
    if (!QCoreApplication::instance())
        return std::nullopt;
    return KeyringThread::instance()->perform(operation, service, account, text);
}

std::optional<APIKeyStoreError> failure(const std::optional<JobOutcome>& outcome)
{
    if (!outcome)
        return APIKeyStoreError{noAnswerCode, QString::fromLatin1(QCoreApplication::closingDown() ? keyringClosed
                                                                                                  : keyringSilent)};
    if (outcome->error == QKeychain::NoError)
        return std::nullopt;
    return APIKeyStoreError{int(outcome->error), outcome->errorString};
}

} // namespace

std::shared_ptr<KeyringSecretStore> KeyringSecretStore::shared()
{
    static const std::shared_ptr<KeyringSecretStore> store(new KeyringSecretStore);
    return store;
}

std::optional<QByteArray> KeyringSecretStore::read(const QString& service, const QString& account)
{
    const auto outcome = perform(Operation::read, service, account);
    if (!outcome || outcome->error != QKeychain::NoError)
        return std::nullopt;
    return outcome->data;
}

std::optional<APIKeyStoreError> KeyringSecretStore::write(const QString& service, const QString& account,
                                                          const QString& text)
{
    // The keyring's interface ends a secret at its first NUL: refuse rather
    // than keep a cut secret.
    if (text.contains(QChar(0)))
        return APIKeyStoreError{noAnswerCode, QString::fromLatin1(unstorableText)};
    return failure(perform(Operation::write, service, account, text));
}

std::optional<APIKeyStoreError> KeyringSecretStore::remove(const QString& service, const QString& account)
{
    auto outcome = perform(Operation::remove, service, account);
    if (outcome && outcome->error == QKeychain::EntryNotFound)
        return std::nullopt;
    return failure(outcome);
}

} // namespace QSAgents
