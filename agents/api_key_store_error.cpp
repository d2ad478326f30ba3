#include "api_key_store_error.h"

namespace QSAgents {

namespace {

constexpr auto leadIn = "Keyring couldn't save the key: ";

} // namespace

QString APIKeyStoreError::description() const
{
    // A keyring that gave no message still yields a reason: code 5 reads "Keyring couldn't save
    // the key: Error 5".
    const QString reason = message.isEmpty() ? QStringLiteral("Error ") + QString::number(code) : message;
    return QString::fromLatin1(leadIn) + reason;
}

} // namespace QSAgents
