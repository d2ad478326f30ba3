#pragma once

#include "connectors/connector_fetch.h"
#include "connectors/review_connector.h"

namespace QSConnectors {

// The public App Store customer-reviews feed of any app: no credentials.
class AppStoreFeedConnector : public ReviewConnector {
public:
    AppStoreFeedConnector(int pages, ConnectorFetch fetch) : m_fetch(std::move(fetch)), m_pages(pages) {}

    QSCore::ReviewSource source() const override { return QSCore::ReviewSource::appStoreFeed; }
    int pages() const { return m_pages; }

    // The reviews of the app's newest feed pages (United States storefront).
    // A page that cannot be read ends the reading with what was gathered.
    QList<QSCore::ReviewRecord> fetchReviews(const QString& bundleID) const override;
    static QList<QSCore::ReviewRecord> parse(const QByteArray& page);

private:
    ConnectorFetch m_fetch;
    int m_pages;
};

// The public App Store web-service host of the lookup, search and feed.
inline constexpr auto appStoreWebServiceHost = "itunes.apple.com";

} // namespace QSConnectors
