#pragma once

#include "connectors/connector_fetch.h"
#include "connectors/google_play_connector.h"
#include "connectors/metric_connector.h"

#include <QStringList>

namespace QSConnectors {

// The daily search clicks and impressions of a web site over the last 90
// days, read with a Google service account.
class SearchConsoleConnector : public MetricConnector {
public:
    // Throws the service-account reading's ConnectorError.
    SearchConsoleConnector(const QString& serviceAccountJSON, ConnectorFetch fetch)
        : m_google(serviceAccountJSON, fetch), m_fetch(std::move(fetch))
    {
    }

    const GooglePlayConnector& google() const { return m_google; }

    void validate() const;
    QList<QSCore::MetricPoint> fetchMetrics(const QString& webAddress) const override;
    // The domain property, then the URL-prefix property of the address's host.
    static QStringList properties(const QString& webAddress);

private:
    GooglePlayConnector m_google;
    ConnectorFetch m_fetch;
};

// The Search Console API's host and the query path around an encoded property.
inline constexpr auto searchConsoleHost = "www.googleapis.com";
QString searchAnalyticsPath(const QString& encodedProperty);
// The compact JSON body of a daily search-analytics query.
QByteArray searchAnalyticsQueryBody(const QString& startDate, const QString& endDate, int rowLimit);

} // namespace QSConnectors
