#include "connectors/search_console_connector.h"
#include "domain/metric_math.h"
#include "tests/connectors/fake_service.h"

#include <gtest/gtest.h>

using namespace QSConnectors;
using namespace TestSupport;
using QSCore::MetricKind;

namespace {

const QByteArray tokenAnswer = R"({"access_token":"ya29.sc","token_type":"Bearer"})";

} // namespace

TEST(SearchConsoleConnector, PropertyCandidates)
{
    EXPECT_EQ(SearchConsoleConnector::properties("http://WWW.Example.COM:8080/path?q#f"),
              (QStringList{"sc-domain:example.com", "https://www.example.com/"}));
    EXPECT_EQ(SearchConsoleConnector::properties("https://shop.example.com"),
              (QStringList{"sc-domain:shop.example.com", "https://shop.example.com/"}));
    EXPECT_EQ(SearchConsoleConnector::properties("https://www.www.example.com/"),
              (QStringList{"sc-domain:www.example.com", "https://www.www.example.com/"}));
    EXPECT_TRUE(SearchConsoleConnector::properties("example.com").isEmpty());
    EXPECT_TRUE(SearchConsoleConnector::properties("https://exa mple.com").isEmpty());
}

TEST(SearchConsoleConnector, FallsBackToTheURLPrefixProperty)
{
    FakeService google;
    google.server.enqueue(HttpAnswer::json(tokenAnswer));
    google.server.enqueue(HttpAnswer::json(R"({"error":{"code":403}})", 403));
    google.server.enqueue(HttpAnswer::json(R"({"rows":[
        {"keys":["2025-03-01"],"clicks":4,"impressions":50},
        {"keys":[],"clicks":1,"impressions":1},
        {"clicks":1,"impressions":1},
        {"keys":["2025-03-02"],"clicks":2},
        {"keys":["2025-03-03"],"clicks":"3","impressions":null}]})"));
    const SearchConsoleConnector connector(serviceAccountJSON(), google.fetch());
    const QList<QSCore::MetricPoint> points = connector.fetchMetrics("https://www.example.com/app");

    EXPECT_EQ(points, (QList<QSCore::MetricPoint>{{MetricKind::searchClicks, "2025-03-01", 4},
                                                   {MetricKind::searchImpressions, "2025-03-01", 50},
                                                   {MetricKind::searchClicks, "2025-03-02", 2},
                                                   {MetricKind::searchImpressions, "2025-03-02", 0},
                                                   {MetricKind::searchClicks, "2025-03-03", 0},
                                                   {MetricKind::searchImpressions, "2025-03-03", 0}}));
    ASSERT_EQ(google.server.requestCount(), 3);
    EXPECT_EQ(google.server.requests().at(1).target, "/webmasters/v3/sites/sc-domain%3Aexample.com/searchAnalytics/query");
    EXPECT_EQ(google.server.requests().at(2).target,
              "/webmasters/v3/sites/https%3A%2F%2Fwww.example.com%2F/searchAnalytics/query");
    const QJsonObject body = jsonOf(google.server.requests().at(1).body);
    EXPECT_EQ(body.value("rowLimit"), 200);
    EXPECT_EQ(body.value("dimensions").toArray(), QJsonArray{"date"});
    const QSCore::Date now = QSCore::Date::now();
    EXPECT_EQ(body.value("endDate").toString(), QSCore::MetricMath::dateString(now));
    EXPECT_EQ(body.value("startDate").toString(), QSCore::MetricMath::dateString(now.addingSeconds(-7776000)));
    EXPECT_EQ(google.server.requests().at(1).header("authorization"), "Bearer ya29.sc");
}

TEST(SearchConsoleConnector, StatusesAndMissingAddresses)
{
    {
        FakeService google;
        google.server.enqueue(HttpAnswer::json(tokenAnswer));
        google.server.enqueue(HttpAnswer::json("{}", 404));
        google.server.enqueue(HttpAnswer::json("{}", 404));
        EXPECT_EQ(connectorErrorOf([&] { SearchConsoleConnector(serviceAccountJSON(), google.fetch()).fetchMetrics("https://example.com"); }),
                  ConnectorError::accessDenied("Search Console didn't allow access. Add the service account's email as a user on this site's property."));
    }
    {
        FakeService google;
        google.server.enqueue(HttpAnswer::json(tokenAnswer));
        google.server.enqueue(HttpAnswer::json("{}", 500));
        EXPECT_EQ(connectorErrorOf([&] { SearchConsoleConnector(serviceAccountJSON(), google.fetch()).fetchMetrics("https://example.com"); }),
                  ConnectorError::failed("Search Console returned an error (500)."));
        EXPECT_EQ(google.server.requestCount(), 2);
    }
    {
        // The token comes first, so a bad key shows before a missing address.
        FakeService google;
        google.server.enqueue(HttpAnswer::json(tokenAnswer));
        EXPECT_EQ(connectorErrorOf([&] { SearchConsoleConnector(serviceAccountJSON(), google.fetch()).fetchMetrics("example.com"); }),
                  ConnectorError::missingIdentifier("This product needs a web address to read Search Console."));
        EXPECT_EQ(google.server.requestCount(), 1);
    }
    {
        FakeService google;
        google.server.enqueue(HttpAnswer::json(tokenAnswer));
        google.server.enqueue(HttpAnswer::text("<html/>"));
        EXPECT_THROW(SearchConsoleConnector(serviceAccountJSON(), google.fetch()).fetchMetrics("https://example.com"), ReplyParseError);
    }
}
