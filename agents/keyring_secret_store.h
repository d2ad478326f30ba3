#pragma once

#include "agents/secret_store.h"

#include <memory>

namespace QSAgents {

// The desktop keyring (the Secret Service) through QtKeychain, which never
// falls back to a plain-text file here.
//
// QtKeychain's jobs are asynchronous and share global state that is not
// thread-safe, so every job of the process runs on one thread of this store
// with an event loop of its own; a call posts its job there and blocks until
// it finishes. The keyring thread never waits for another thread, so a call
// from the main thread or from any worker cannot deadlock. A call made on
// the main thread holds it while the keyring answers, as long as it may take
// to unlock the keyring.
class KeyringSecretStore final : public SecretStore {
public:
    // The one keyring store of the process.
    static std::shared_ptr<KeyringSecretStore> shared();

    std::optional<QByteArray> read(const QString& service, const QString& account) override;
    std::optional<APIKeyStoreError> write(const QString& service, const QString& account, const QString& text) override;
    std::optional<APIKeyStoreError> remove(const QString& service, const QString& account) override;

private:
    KeyringSecretStore() = default;
};

} // namespace QSAgents
