#pragma once

#include "agents/api_key_store_error.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace QSAgents {

// Where secrets live: one secret per service and account. The desktop keyring
// in the application, memory in tests. Calls block and may come from any thread.
class SecretStore {
public:
    virtual ~SecretStore();

    // The secret's bytes; nothing when there is none or it cannot be read.
    virtual std::optional<QByteArray> read(const QString& service, const QString& account) = 0;
    // Stores the text as the secret, replacing an earlier one.
    virtual std::optional<APIKeyStoreError> write(const QString& service, const QString& account, const QString& text) = 0;
    // Removes the secret; removing one that is not there succeeds.
    virtual std::optional<APIKeyStoreError> remove(const QString& service, const QString& account) = 0;
};

} // namespace QSAgents
