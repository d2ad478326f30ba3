#pragma once

#include "agents/secret_store.h"

#include <QHash>
#include <QMutex>
#include <QPair>

namespace QSAgents {

// Secrets kept in memory, for tests: the same behaviour as the keyring, plus
// the means to plant bytes and make the next writes fail.
class MemorySecretStore final : public SecretStore {
public:
    std::optional<QByteArray> read(const QString& service, const QString& account) override;
    std::optional<APIKeyStoreError> write(const QString& service, const QString& account, const QString& text) override;
    std::optional<APIKeyStoreError> remove(const QString& service, const QString& account) override;

    // Stores bytes as they are, valid text or not.
    void plant(const QString& service, const QString& account, const QByteArray& bytes);
    // Makes every write and removal fail with the error until cleared.
    void failWith(std::optional<APIKeyStoreError> error);
    qsizetype count() const;

private:
    mutable QMutex m_mutex;
    QHash<QPair<QString, QString>, QByteArray> m_secrets;
    std::optional<APIKeyStoreError> m_failure;
};

} // namespace QSAgents
