#pragma once

#include <QString>

namespace QSAgents {

// Why the keyring could not save or delete a secret: the keyring's error code
// and its own message, when it gave one.
struct APIKeyStoreError {
    int code = 0;
    QString message;

    // "Keyring couldn't save the key: " and the keyring's message, or "Error "
    // and the code when it gave none. The same lead-in serves a failed delete.
    QString description() const;

    bool operator==(const APIKeyStoreError&) const = default;
};

} // namespace QSAgents
