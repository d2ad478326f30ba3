#pragma once

#include "connectors/connector_fetch.h"
#include "connectors/metric_connector.h"
#include "connectors/review_connector.h"
#include "core/date.h"

#include <QJsonObject>

#include <functional>
#include <optional>

namespace QSConnectors {

inline constexpr auto appStoreConnectHost = "api.appstoreconnect.apple.com";

// The user's own apps through the App Store Connect API and the user's API
// key: customer reviews, and daily store figures from the analytics reports.
class AppStoreConnectConnector : public ReviewConnector, public MetricConnector {
public:
    AppStoreConnectConnector(QString issuerID, QString keyID, QString privateKeyPEM, ConnectorFetch fetch)
        : m_issuerID(std::move(issuerID)), m_keyID(std::move(keyID)), m_privateKeyPEM(std::move(privateKeyPEM)),
          m_fetch(std::move(fetch))
    {
    }

    QSCore::ReviewSource source() const override { return QSCore::ReviewSource::appStoreConnect; }
    const QString& issuerID() const { return m_issuerID; }
    const QString& keyID() const { return m_keyID; }

    // The ES256 token, valid 1100 seconds from `now`. An encrypted key, or
    // one that is not P-256, is refused; nothing ever asks for a password.
    QString makeToken(QSCore::Date now) const;
    // A GET with the token, for the reviews and the key check.
    QJsonObject get(const QUrl& url, const QString& token) const;

    void validate() const override;
    // The app's newest reviews, at most three pages of 200.
    QList<QSCore::ReviewRecord> fetchReviews(const QString& bundleID) const override;
    static QList<QSCore::ReviewRecord> parse(const QJsonObject& page);

    // The app's daily store impressions, page views and first-time downloads.
    QList<QSCore::MetricPoint> fetchMetrics(const QString& bundleID) const override;
    // A request of the analytics reading, with its own messages.
    QJsonObject request(const QUrl& url, const QString& token, const QByteArray& method,
                        const std::optional<QByteArray>& body = std::nullopt) const;
    static QList<QJsonObject> items(const QJsonObject& document);
    static QJsonObject attributes(const QJsonObject& resource);

private:
    // The id of the app with this bundle identifier, found with `get` or
    // `request`; always one that stands as a single path segment.
    using Send = std::function<QJsonObject(const QUrl&, const QString&)>;
    QString appID(const QString& bundleID, const QString& token, bool withLimit, const Send& send) const;

    QString m_issuerID;
    QString m_keyID;
    QString m_privateKeyPEM;
    ConnectorFetch m_fetch;
};

} // namespace QSConnectors
