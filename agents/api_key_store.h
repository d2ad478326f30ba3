#pragma once

#include "agents/api_key_store_error.h"
#include "agents/keyring_secret_store.h"
#include "agents/secret_store.h"

#include <QString>
#include <memory>
#include <optional>

namespace QSAgents {

// The keyring service of the AI providers' keys; the account is the provider's
// text value ("anthropic", "openAI", …), one key per provider.
inline constexpr auto aiKeyService = "com.quillstar.api-key";

// Secrets the user enters, kept in the keyring under a service named by the
// caller and an account named for each call, as UTF-8 text. It caches
// nothing and does not trim, validate or compare what it stores: an empty
// text is an empty secret. Calls block; see KeyringSecretStore.
class APIKeyStore {
public:
    explicit APIKeyStore(QString service, std::shared_ptr<SecretStore> secrets = KeyringSecretStore::shared());

    const QString& service() const { return m_service; }

    // The secret as text; nothing when there is none, it cannot be read, or it
    // is not UTF-8 text. Never fails: a key that cannot be read is a missing key.
    std::optional<QString> key(const QString& account) const;

    // Stores the value for the account, replacing any earlier one.
    [[nodiscard]] std::optional<APIKeyStoreError> save(const QString& value, const QString& account) const;

    // Removes the account's secret; removing one that is not there succeeds.
    [[nodiscard]] std::optional<APIKeyStoreError> remove(const QString& account) const;

private:
    QString m_service;
    std::shared_ptr<SecretStore> m_secrets;
};

} // namespace QSAgents
