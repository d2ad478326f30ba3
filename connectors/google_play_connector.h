#pragma once

#include "connectors/connector_fetch.h"
#include "connectors/review_connector.h"
#include "core/date.h"
#include "core/json_codec.h"

#include <QJsonObject>

#include <optional>

namespace QSConnectors {

// Google's OAuth 2.0 token endpoint: the only token address a key may name.
inline constexpr auto googleTokenEndpoint = "https://oauth2.googleapis.com/token";
inline constexpr auto androidPublisherScope = "https://www.googleapis.com/auth/androidpublisher";
inline constexpr auto searchConsoleReadOnlyScope = "https://www.googleapis.com/auth/webmasters.readonly";

// A Google service account: the access-token exchange that the Search
// Console readers share, and the reviews of the user's Android apps.
class GooglePlayConnector : public ReviewConnector {
public:
    struct ServiceAccount {
        QString client_email;
        QString private_key; // PEM, PKCS#8
        std::optional<QString> token_uri;

        // The key file's account; none when the text is not a key file.
        static std::optional<ServiceAccount> fromJSON(const QString& keyText);

        bool operator==(const ServiceAccount&) const = default;
        static constexpr const char* jsonName = "ServiceAccount";
        static void fields(auto& f, auto& r)
        {
            f("client_email", r.client_email);
            f("private_key", r.private_key);
            f("token_uri", r.token_uri);
        }
    };

    // Reads the key file; the private key itself is first read by a token
    // request. Throws ConnectorError.
    GooglePlayConnector(const QString& serviceAccountJSON, ConnectorFetch fetch);

    QSCore::ReviewSource source() const override { return QSCore::ReviewSource::googlePlay; }
    const ServiceAccount& account() const { return m_account; }
    const ConnectorFetch& fetch() const { return m_fetch; }

    // The PKCS#1 RSAPrivateKey inside the PEM text's PKCS#8 PrivateKeyInfo.
    static QByteArray rsaKeyDER(const QString& pem);
    // The RS256-signed assertion for `scope`, issued at `now`, valid an hour.
    QString makeAssertion(QSCore::Date now, const QString& scope) const;
    // A fresh access token for `scope`; nothing is cached.
    QString accessToken(const QString& scope) const;

    void validate() const override;
    // The reviews of the app with this package name, at most five pages.
    QList<QSCore::ReviewRecord> fetchReviews(const QString& packageName) const override;
    static QList<QSCore::ReviewRecord> parse(const QJsonObject& page);

private:
    ServiceAccount m_account;
    ConnectorFetch m_fetch;
};

} // namespace QSConnectors
