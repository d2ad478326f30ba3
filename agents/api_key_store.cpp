/*
 * Reads, writes and removes text secrets through the shared SecretStore, always under the service
 * given at construction and the account given with each call.
 */
#include "api_key_store.h"

#include <QStringDecoder>

namespace QSAgents {

APIKeyStore::APIKeyStore(QString service, std::shared_ptr<SecretStore> secrets)
    : m_service(std::move(service)), m_secrets(std::move(secrets))
{
}

std::optional<QString> APIKeyStore::key(const QString& account) const
{
    const std::optional<QByteArray> bytes = m_secrets->read(m_service, account);
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    // Bytes that are not valid UTF-8 make the key missing, instead of being read with replacement
    // characters.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<APIKeyStoreError> APIKeyStore::save(const QString& value, const QString& account) const
{
    return m_secrets->write(m_service, account, value);
}

std::optional<APIKeyStoreError> APIKeyStore::remove(const QString& account) const
{
    return m_secrets->remove(m_service, account);
}

} // namespace QSAgents
