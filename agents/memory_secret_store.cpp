/*
 * Keeps secrets in a map keyed by service and account, with every call under one mutex. `plant`
 * stores raw bytes, and `failWith` sets an error that later writes and removes return without
 * touching the map. `count` reports how many entries are stored.
 */
#include "memory_secret_store.h"

#include <QMutexLocker>

namespace QSAgents {

std::optional<QByteArray> MemorySecretStore::read(const QString& service, const QString& account)
{
    QMutexLocker lock(&m_mutex);
    // A missing pair gives nothing; a stored failure does not affect reads.
    const auto it = m_secrets.constFind({service, account});
    if (it == m_secrets.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<APIKeyStoreError> MemorySecretStore::write(const QString& service, const QString& account, const QString& text)
{
    QMutexLocker lock(&m_mutex);
    // While a failure is set, the write is refused and the map is left unchanged.
    if (m_failure)
        return m_failure;
    // Stores the text as UTF-8, replacing any earlier secret of the same pair.
    m_secrets.insert({service, account}, text.toUtf8());
    return std::nullopt;
}

std::optional<APIKeyStoreError> MemorySecretStore::remove(const QString& service, const QString& account)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return m_failure;
    // Removing a pair that is absent still succeeds.
    m_secrets.remove({service, account});
    return std::nullopt;
}

void MemorySecretStore::plant(const QString& service, const QString& account, const QByteArray& bytes)
{
    QMutexLocker lock(&m_mutex);
    // Stores the bytes as given, even while a failure is set.
    m_secrets.insert({service, account}, bytes);
}

void MemorySecretStore::failWith(std::optional<APIKeyStoreError> error)
{
    QMutexLocker lock(&m_mutex);
    m_failure = std::move(error);
}

qsizetype MemorySecretStore::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_secrets.size();
}

} // namespace QSAgents
