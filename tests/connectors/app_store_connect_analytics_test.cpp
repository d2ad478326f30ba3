/*
 * Tests `fetchMetrics` against a FakeService whose server answers from a queue or a handler and
 * records every request it receives. The connector looks the app up by bundle id and lists its
 * report requests. If none is usable, it POSTs a new ONGOING request and returns no points.
 * Otherwise it lists reports, their daily instances and each instance's segments. It then
 * downloads each segment's file over https without the token, decompresses it and turns it into
 * points through AnalyticsFile. The tests also check that ids which cannot stand alone as a path
 * segment never reach an address, and that HTTP statuses become ConnectorErrors.
 */
#include "connectors/app_store_connect_connector.h"
#include "tests/connectors/fake_service.h"
#include "tests/connectors/gzip_member.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace QSConnectors;
using namespace TestSupport;
using QSCore::MetricKind;
using QSCore::MetricPoint;

namespace {

// One app whose id appears in every later path the tests expect.
const QByteArray appFound = R"({"data":[{"type":"apps","id":"1476097583"}]})";

// Wraps resources under "data" as compact JSON, the shape every list answer here takes.
QByteArray document(const QJsonArray& data)
{
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

QJsonObject resource(const QString& id, const QJsonObject& attributes = {})
{
    return {{"id", id}, {"attributes", attributes}};
}

// Built with the test EC key and the fake service's fetch function, so every request goes to the
// recorded server.
AppStoreConnectConnector connector(const FakeService& service)
{
    return AppStoreConnectConnector("issuer", "KEY", testKeys().ecPEM, service.fetch());
}

} // namespace

TEST(AppStoreConnectAnalytics, CreatesAReportRequestWhenNoneIsUsable)
{
    // None of these lists holds a usable request: an empty list; an ONGOING request stopped for
    // inactivity next to a one-time snapshot; and an ONGOING request with no id.
    const QByteArray requestLists[] = {
        document({}),
        document({resource("r1", {{"accessType", "ONGOING"}, {"stoppedDueToInactivity", true}}),
                  resource("r2", {{"accessType", "ONE_TIME_SNAPSHOT"}})}),
        document({QJsonObject{{"attributes", QJsonObject{{"accessType", "ONGOING"}}}}}),
    };
    for (const QByteArray& requests : requestLists) {
        FakeService apple;
        apple.server.enqueue(HttpAnswer::json(appFound));
        apple.server.enqueue(HttpAnswer::json(requests));
        apple.server.enqueue(HttpAnswer::json(R"({"data":{"type":"analyticsReportRequests","id":"new"}})", 201));
        // A freshly created request yields no points, and exactly three requests go out.
        EXPECT_TRUE(connector(apple).fetchMetrics("com.example").isEmpty());
        ASSERT_EQ(apple.server.requestCount(), 3);
        EXPECT_EQ(apple.server.requests().at(0).target, "/v1/apps?filter%5BbundleId%5D=com.example");
        EXPECT_EQ(apple.server.requests().at(1).target, "/v1/apps/1476097583/analyticsReportRequests");
        const HttpRequest created = apple.server.requests().at(2);
        EXPECT_EQ(created.method, "POST");
        EXPECT_EQ(created.target, "/v1/analyticsReportRequests");
        EXPECT_EQ(created.header("content-type"), "application/json");
        // The POST asks for ONGOING access tied to the app id found in the lookup.
        EXPECT_EQ(jsonOf(created.body), jsonOf(R"({"data":{"type":"analyticsReportRequests","attributes":{"accessType":"ONGOING"},)"
                                               R"("relationships":{"app":{"data":{"type":"apps","id":"1476097583"}}}}})"));
        // The GET before it carries no body, so it has no content-type header.
        EXPECT_FALSE(apple.server.requests().at(1).hasHeader("content-type"));
    }
}

TEST(AppStoreConnectAnalytics, WalksReportsInstancesAndSegments)
{
    FakeService apple;
    // Two identical rows, so each file built from this text sums to 24 impressions.
    const QByteArray discovery = "Date\tApp Name\tEvent\tCounts\n2025-03-01\tNotes\tImpression\t12\n2025-03-01\tNotes\tImpression\t12\n";
    const QByteArray installs = "Date,Event,Download Type,Counts\n2025-03-01,Install,First-time download,3\n";
    // Routes by exact target; anything not listed answers 404.
    apple.server.setHandler([&](const HttpRequest& request) {
        const QByteArray target = request.target;
        if (target.startsWith("/v1/apps?"))
            return HttpAnswer::json(appFound);
        if (target == "/v1/apps/1476097583/analyticsReportRequests")
            return HttpAnswer::json(document({resource("req 1", {{"accessType", "ONGOING"}})}));
        // The request id "req 1" reaches the path percent-encoded as "req%201".
        if (target == "/v1/analyticsReportRequests/req%201/reports?limit=200")
            return HttpAnswer::json(document({resource("d1", {{"name", "App Store Discovery and Engagement Standard"}}),
                                               resource("d2", {{"name", "App Store Discovery and Engagement Detailed"}}),
                                               resource("i1", {{"name", "App Store Installation and Deletion Standard"}}),
                                               resource("s1", {{"name", "App Sessions Standard"}})}));
        if (target == "/v1/analyticsReports/d1/instances?filter%5Bgranularity%5D=DAILY&limit=60")
            return HttpAnswer::json(document({resource("../x"), QJsonObject{{"id", 5}}}));
        if (target == "/v1/analyticsReports/i1/instances?filter%5Bgranularity%5D=DAILY&limit=60")
            return HttpAnswer::json(document({resource("in2")}));
        if (target == "/v1/analyticsReportInstances/..%2Fx/segments")
            return HttpAnswer::json(document({resource("g1", {{"url", "https://storage.example/a.csv.gz?sig=1"}}),
                                               resource("g2", {{"url", "https://storage.example/missing.gz"}}),
                                               resource("g3", {{"url", "http://storage.example/plain.txt"}}),
                                               resource("g4", {{"url", "https://storage.example/plain.txt"}}),
                                               resource("g5", {{"url", "https://storage.example/cut.gz"}})}));
        if (target == "/v1/analyticsReportInstances/in2/segments")
            return HttpAnswer::json(document({resource("g6", {{"url", "https://storage.example/i.gz"}})}));
        if (target == "/a.csv.gz?sig=1")
            return HttpAnswer::text(gzipMember(discovery, {"a.csv", {}, {}, true}), 200, "application/octet-stream");
        if (target == "/plain.txt")
            return HttpAnswer::text(discovery);
        if (target == "/cut.gz")
            return HttpAnswer::text(gzipMember(discovery).left(25), 200, "application/octet-stream");
        if (target == "/i.gz")
            return HttpAnswer::text(gzipMember(installs), 200, "application/octet-stream");
        return HttpAnswer::json("{}", 404);
    });
    const QList<MetricPoint> points = connector(apple).fetchMetrics("com.example");
    // The gzip file and the plain text file each give their own 24-impression point; the two are
    // not merged. The missing and truncated files add nothing and don't end the call.
    EXPECT_EQ(points, (QList<MetricPoint>{{MetricKind::storeImpressions, "2025-03-01", 24},
                                          {MetricKind::storeImpressions, "2025-03-01", 24},
                                          {MetricKind::firstDownloads, "2025-03-01", 3}}));
    int downloads = 0;
    // `built()` holds requests as the connector constructed them, so requests that were refused
    // before sending can still be checked here.
    for (const ConnectorRequest& built : apple.built()) {
        if (built.url.host() != "storage.example")
            continue;
        ++downloads;
        // Segment addresses carry their own signature in the query, so no authorization header
        // goes with them.
        EXPECT_TRUE(built.headers.isEmpty()) << "no token travels with a download";
        EXPECT_EQ(built.url.scheme(), "https");
    }
    // Five storage addresses are built: four segments of "../x" plus the installation file; the
    // http segment is left out.
    EXPECT_EQ(downloads, 5); // the http address is never asked for
    EXPECT_EQ(apple.notAsBuilt(), QStringList());
}

TEST(AppStoreConnectAnalytics, IdsThatAreNoPathSegmentNeverReachAnAddress)
{
    // Empty, "." and ".." survive percent-encoding and would fold into the
    // path around them, sending the token to another endpoint; Qt 6.4's
    // request line also drops a dot and one more character with its slash
    // ("/v1/analyticsReportRequests/.h/reports" goes out as ".../analyticsReportRequests//reports").
    const QByteArray lookup = "/v1/apps?filter%5BbundleId%5D=com.example";
    const QByteArray requestList = "/v1/apps/1476097583/analyticsReportRequests";
    const QJsonObject ongoing{{"accessType", "ONGOING"}};
    const QJsonObject discovery{{"name", "App Store Discovery and Engagement Standard"}};
    for (const QString& bad : idsNoPathHolds()) {
        const std::string name = bad.isEmpty() ? "empty" : bad.toStdString();
        {
            FakeService apple;
            apple.server.enqueue(HttpAnswer::json(document({resource(bad)})));
            // An app id that cannot stand as a segment is treated as no app at all, and nothing
            // follows the lookup.
            EXPECT_EQ(connectorErrorOf([&] { connector(apple).fetchMetrics("com.example"); }),
                      ConnectorError::appNotFound("com.example wasn't found in this App Store Connect account."))
                << name;
            EXPECT_EQ(apple.server.requestCount(), 1) << name;
            EXPECT_EQ(apple.notAsBuilt(), QStringList()) << name;
        }
        {
            // A report request without a usable id counts as none: a new one is made.
            FakeService apple;
            apple.server.enqueue(HttpAnswer::json(appFound));
            apple.server.enqueue(HttpAnswer::json(document({resource(bad, ongoing)})));
            // A "{}" body with status 201 still counts as a created request, and no points come
            // back.
            apple.server.enqueue(HttpAnswer::json("{}", 201));
            EXPECT_TRUE(connector(apple).fetchMetrics("com.example").isEmpty()) << name;
            QList<QByteArray> targets;
            for (const HttpRequest& request : apple.server.requests())
                targets << request.method + ' ' + request.target;
            EXPECT_EQ(targets, (QList<QByteArray>{"GET " + lookup, "GET " + requestList, "POST /v1/analyticsReportRequests"})) << name;
            EXPECT_EQ(apple.notAsBuilt(), QStringList()) << name;
        }
        {
            // A report or an instance without a usable id is passed over.
            FakeService apple;
            // A bad report id and a bad instance id are skipped while their good siblings go
            // ahead. The empty segment list then ends the walk with no points.
            apple.server.setHandler([&](const HttpRequest& request) {
                if (request.target == lookup)
                    return HttpAnswer::json(appFound);
                if (request.target == requestList)
                    return HttpAnswer::json(document({resource("req", ongoing)}));
                if (request.target == "/v1/analyticsReportRequests/req/reports?limit=200")
                    return HttpAnswer::json(document({resource(bad, discovery), resource("d1", discovery)}));
                if (request.target == "/v1/analyticsReports/d1/instances?filter%5Bgranularity%5D=DAILY&limit=60")
                    return HttpAnswer::json(document({resource(bad), resource("in1")}));
                if (request.target == "/v1/analyticsReportInstances/in1/segments")
                    return HttpAnswer::json(document({}));
                return HttpAnswer::json("{}", 404);
            });
            EXPECT_TRUE(connector(apple).fetchMetrics("com.example").isEmpty()) << name;
            QList<QByteArray> targets;
            for (const HttpRequest& request : apple.server.requests())
                targets << request.target;
            EXPECT_EQ(targets, (QList<QByteArray>{lookup, requestList, "/v1/analyticsReportRequests/req/reports?limit=200",
                                                  "/v1/analyticsReports/d1/instances?filter%5Bgranularity%5D=DAILY&limit=60",
                                                  "/v1/analyticsReportInstances/in1/segments"}))
                << name;
            EXPECT_EQ(apple.notAsBuilt(), QStringList()) << name;
        }
    }
}

// Dotted ids other than exactly "." and ".." must reach the server byte for byte; the targets are
// compared exactly.
TEST(AppStoreConnectAnalytics, IdsWithDotsThatArriveAsWrittenAreUsed)
{
    const QByteArray lookup = "/v1/apps?filter%5BbundleId%5D=com.example";
    const QByteArray requestList = "/v1/apps/1476097583/analyticsReportRequests";
    // ".h." sits among these because a dot followed by one character is a shape the request line
    // can mangle.
    for (const QString id : {".ab", "..a", "a.", ".h.", "..."}) {
        const QByteArray reports = "/v1/analyticsReportRequests/" + id.toLatin1() + "/reports?limit=200";
        FakeService apple;
        apple.server.setHandler([&](const HttpRequest& request) {
            if (request.target == lookup)
                return HttpAnswer::json(appFound);
            if (request.target == requestList)
                return HttpAnswer::json(document({resource(id, {{"accessType", "ONGOING"}})}));
            if (request.target == reports)
                return HttpAnswer::json(document({}));
            return HttpAnswer::json("{}", 404);
        });
        EXPECT_TRUE(connector(apple).fetchMetrics("com.example").isEmpty()) << id.toStdString();
        QList<QByteArray> targets;
        for (const HttpRequest& request : apple.server.requests())
            targets << request.target;
        EXPECT_EQ(targets, (QList<QByteArray>{lookup, requestList, reports})) << id.toStdString();
        EXPECT_EQ(apple.notAsBuilt(), QStringList()) << id.toStdString();
    }
}

// Each status is the answer to the POST that creates a report request, the third call after an
// empty request list.
TEST(AppStoreConnectAnalytics, StatusesBecomeTheirErrors)
{
    struct Case {
        int status;
        ConnectorError error;
    };
    const Case cases[] = {
        {401, ConnectorError::invalidCredentials("App Store Connect rejected this key.")},
        {403, ConnectorError::accessDenied(
                  "Store analytics need an App Store Connect key with the Admin role to start, or Sales and Reports to read.")},
        {409, ConnectorError::failed("App Store Connect analytics returned an error (409).")},
    };
    for (const Case& c : cases) {
        FakeService apple;
        apple.server.enqueue(HttpAnswer::json(appFound));
        apple.server.enqueue(HttpAnswer::json(document({})));
        apple.server.enqueue(HttpAnswer::json("{}", c.status));
        try {
            connector(apple).fetchMetrics("com.example");
            // Reaching this line means no error was thrown for this status.
            ADD_FAILURE() << c.status;
        } catch (const ConnectorError& error) {
            EXPECT_EQ(error, c.error);
        }
    }
    FakeService apple;
    // An empty app list ends the call with appNotFound before any analytics request.
    apple.server.enqueue(HttpAnswer::json(R"({"data":[]})"));
    try {
        connector(apple).fetchMetrics("com.example");
        ADD_FAILURE() << "found";
    } catch (const ConnectorError& error) {
        EXPECT_EQ(error, ConnectorError::appNotFound("com.example wasn't found in this App Store Connect account."));
    }
}
