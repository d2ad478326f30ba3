/*
 * Tests the Search Console reader and the types around it. Most tests build a FakeService, queue a
 * token answer and then a query answer, and run one query. They then check either the SearchReport
 * that comes back or the failure sentence from failureOf. readerFor connects a
 * GooglePlayConnector's token exchange and the reader's query to the same loopback service, so
 * recorded request 0 is the exchange and request 1 is the query. The last tests cover property
 * validation, the 28-day Pacific period, SearchConnection::inspect of key files, and the JSON form
 * of SearchReport.
 */
#include "measurements/search_connection.h"
#include "measurements/search_console_reader.h"
#include "measurements/search_error.h"
#include "tests/connectors/fake_service.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Quillstar;
using namespace TestSupport;
using QSConnectors::GooglePlayConnector;

namespace {

// Fixed ID that each query passes in and that the report must carry back unchanged.
const QUuid productID("{6B29FC40-CA47-1067-B31D-00DD010662DA}");
// Passed straight to query and expected back verbatim in report.account.
constexpr auto account = "reader@example-project.iam.gserviceaccount.com";

// Noon Pacific time on 13 March 2024: the period runs 2024-02-12 to 2024-03-10.
QSCore::Date march13()
{
    // The result comes before the real clock, which lets the first test require fetchedAt to be
    // later than this instant.
    return QSCore::Date::fromDateTime(QDateTime(QDate(2024, 3, 13), QTime(12, 0), QTimeZone("America/Los_Angeles")));
}

// A reader whose token comes from the real exchange, both on the loopback service.
SearchConsoleReader readerFor(const FakeService& service)
{
    // The connector gets its own fetch from the same service, so its token exchange consumes the
    // first queued answer before the query runs.
    const GooglePlayConnector google(serviceAccountJSON(), service.fetch());
    // The reader asks this closure for its token, and the closure keeps a copy of the connector.
    // The exchange therefore happens inside query, against the read-only Search Console scope.
    return {[google] { return google.accessToken(QString::fromLatin1(QSConnectors::searchConsoleReadOnlyScope)); },
            service.fetch()};
}

// Queue this before the query's answer, because the exchange reads the first answer in the queue.
void answerToken(FakeService& service)
{
    service.server.enqueue(HttpAnswer::json(R"({"access_token":"ya29.search","token_type":"Bearer"})"));
}

// Returns the ConnectorFailure description, or nullopt if the query succeeds. Any other exception
// escapes and fails the calling test.
std::optional<QString> failureOf(const SearchConsoleReader& reader, const QString& property = "sc-domain:example.com")
{
    try {
        reader.query(productID, property, account, march13());
    } catch (const QSConnectors::ConnectorFailure& failure) {
        return failure.description();
    }
    return std::nullopt;
}

} // namespace

// The reply rows are out of order and uneven: one has -0.0 impressions and no ctr, another has
// fractional clicks, and the reply carries an extra top-level field.
TEST(SearchConsoleReader, ReadsTheDaysNewestFirstFromOneQuery)
{
    FakeService service;
    answerToken(service);
    service.server.enqueue(HttpAnswer::json(R"({"rows":[
        {"keys":["2024-02-12"],"clicks":3,"impressions":40,"ctr":0.07,"position":9.1},
        {"keys":["2024-03-10"],"clicks":0,"impressions":-0.0},
        {"keys":["2024-02-20"],"clicks":1.5,"impressions":12}],"responseAggregationType":"byProperty"})"));
    const SearchReport report = readerFor(service).query(productID, "sc-domain:example.com", account, march13());

    EXPECT_EQ(report.productID, productID);
    EXPECT_EQ(report.property, "sc-domain:example.com");
    EXPECT_EQ(report.account, account);
    EXPECT_EQ(report.start, "2024-02-12");
    EXPECT_EQ(report.end, "2024-03-10");
    // The days come back sorted newest first, not in reply order. Impressions of -0.0 compare
    // equal to 0, and ctr and position are not kept.
    EXPECT_EQ(report.days, (QList<SearchDay>{{"2024-03-10", 0, 0}, {"2024-02-20", 1.5, 12}, {"2024-02-12", 3, 40}}));
    // fetchedAt is taken when the fetch happens, not from the now argument.
    EXPECT_GT(report.fetchedAt, march13());

    // Exactly two requests are expected: the token exchange at index 0 and the query at index 1.
    ASSERT_EQ(service.server.requestCount(), 2);
    const HttpRequest query = service.server.requests().at(1);
    EXPECT_EQ(query.method, "POST");
    // The property is percent-encoded into a single path segment, so its colon becomes %3A.
    EXPECT_EQ(query.target, "/webmasters/v3/sites/sc-domain%3Aexample.com/searchAnalytics/query");
    // The request reached the loopback server, but the URL the reader built names the public host
    // over HTTPS.
    EXPECT_EQ(service.built(1).url.host(), "www.googleapis.com");
    EXPECT_EQ(service.built(1).url.scheme(), "https");
    EXPECT_EQ(query.header("authorization"), "Bearer ya29.search");
    EXPECT_EQ(query.header("content-type"), "application/json");
    // Bodies are compared as parsed JSON, so key order and spacing don't matter. A rowLimit of 100
    // is above the 28 daily rows a period can hold.
    EXPECT_EQ(jsonOf(query.body), jsonOf(R"({"startDate":"2024-02-12","endDate":"2024-03-10","dimensions":["date"],"rowLimit":100})"));
}

// In a URL-prefix property the colon and every slash are encoded, so the whole address stays one
// segment. A reply of {} with no rows gives an empty list of days rather than a failure.
TEST(SearchConsoleReader, EncodesEveryReservedCharacterOfAURLPrefix)
{
    FakeService service;
    answerToken(service);
    service.server.enqueue(HttpAnswer::json("{}"));
    const SearchReport report = readerFor(service).query(productID, "https://www.example.com/blog/", account, march13());
    EXPECT_TRUE(report.days.isEmpty());
    EXPECT_EQ(service.server.requests().at(1).target,
              "/webmasters/v3/sites/https%3A%2F%2Fwww.example.com%2Fblog%2F/searchAnalytics/query");
}

// If any single row is malformed, the whole reply fails with one sentence and no partial report.
// The bad rows are: a second key, negative clicks, a number past double range, missing
// impressions, a quoted count, a date just after or just before the period, an unpadded month, a
// numeric key, a trailing newline or CR LF (even when a good row for the same date follows), a
// duplicate date, rows that are not an array, a row that is not an object, and a body that is not
// JSON.
TEST(SearchConsoleReader, OneBadRowSpoilsTheWholeReply)
{
    const QByteArray replies[] = {
        R"({"rows":[{"keys":["2024-03-01","x"],"clicks":1,"impressions":1}]})",
        R"({"rows":[{"keys":["2024-03-01"],"clicks":-1,"impressions":1}]})",
        R"({"rows":[{"keys":["2024-03-01"],"clicks":1e400,"impressions":1}]})",
        R"({"rows":[{"keys":["2024-03-01"],"clicks":1}]})",
        R"({"rows":[{"keys":["2024-03-01"],"clicks":"1","impressions":1}]})",
        R"({"rows":[{"keys":["2024-03-11"],"clicks":1,"impressions":1}]})",
        R"({"rows":[{"keys":["2024-02-11"],"clicks":1,"impressions":1}]})",
        R"({"rows":[{"keys":["2024-3-01"],"clicks":1,"impressions":1}]})",
        R"({"rows":[{"keys":[20240301],"clicks":1,"impressions":1}]})",
        R"({"rows":[{"keys":["2024-03-01\n"],"clicks":1,"impressions":1},{"keys":["2024-03-01"],"clicks":2,"impressions":2}]})",
        R"({"rows":[{"keys":["2024-03-01\r\n"],"clicks":1,"impressions":1}]})",
        R"({"rows":[{"keys":["2024-03-10\n"],"clicks":1,"impressions":1}]})",
        R"({"rows":[{"keys":["2024-03-01"],"clicks":1,"impressions":1},{"keys":["2024-03-01"],"clicks":2,"impressions":2}]})",
        R"({"rows":{"keys":["2024-03-01"]}})",
        R"({"rows":[5]})",
        "<html>Service Unavailable</html>",
    };
    // A fresh service for each reply keeps queued answers from spilling into the next case.
    for (const QByteArray& reply : replies) {
        FakeService service;
        answerToken(service);
        service.server.enqueue(HttpAnswer::json(reply));
        // The streamed reply names the case that failed.
        EXPECT_EQ(failureOf(readerFor(service)), "Search Console returned data that could not be read.") << reply.toStdString();
    }
}

// A SERVICE_DISABLED reason inside a typed ErrorInfo detail gives the enable sentence under 403 or
// 400. The same word in a plain-string details field does not, and falls back to the denial
// sentence. Any other status, 201 included, is reported with its number.
TEST(SearchConsoleReader, StatusesBecomeTheirSentences)
{
    struct Case {
        int status;
        QByteArray body;
        QString sentence;
    };
    const QString disabled = "Enable the Search Console API in the service account's Google Cloud project, then try again.";
    const QByteArray disabledBody = R"({"error":{"code":403,"details":[{"@type":"type.googleapis.com/google.rpc.ErrorInfo","reason":"SERVICE_DISABLED"}]}})";
    const Case cases[] = {
        {403, disabledBody, disabled},
        {400, disabledBody, disabled},
        {403, R"({"error":{"code":403,"message":"User does not have sufficient permission"}})", "Search Console denied access to this property."},
        {403, R"({"error":{"details":"SERVICE_DISABLED"}})", "Search Console denied access to this property."},
        {500, "oops", "Search Console returned an error (500)."},
        {201, "{}", "Search Console returned an error (201)."},
    };
    for (const Case& c : cases) {
        FakeService service;
        answerToken(service);
        service.server.enqueue(HttpAnswer::json(c.body, c.status));
        EXPECT_EQ(failureOf(readerFor(service)), c.sentence) << c.status;
    }
    // A fetch that answers with status 0 and no body, with no HTTP reply at all, still yields the
    // numbered error sentence. The token here is a constant, so no exchange takes place.
    const SearchConsoleReader notHTTP{[] { return QStringLiteral("t"); },
                                      [](const QSConnectors::ConnectorRequest&) { return QSConnectors::ConnectorReply{0, {}}; }};
    EXPECT_EQ(failureOf(notHTTP), "Search Console returned an error (0).");
}

// A 400 invalid_grant from the token exchange maps to the rejected-account sentence. The request
// count of 1 shows that the query was never sent.
TEST(SearchConsoleReader, RefusedPropertyOrTokenSendsNoQuery)
{
    FakeService service;
    service.server.enqueue(HttpAnswer::json(R"({"error":"invalid_grant"})", 400));
    EXPECT_EQ(failureOf(readerFor(service)), "Google rejected this service account.");
    EXPECT_EQ(service.server.requestCount(), 1);

    // The token closure throws, so this passes only if a property with a leading space is rejected
    // before a token is asked for. Otherwise the logic_error would escape failureOf.
    const SearchConsoleReader untouched{[]() -> QString { throw std::logic_error("token asked for"); }, refusingFetch()};
    EXPECT_EQ(failureOf(untouched, " sc-domain:example.com"), SearchError::propertyHint());
    EXPECT_EQ(SearchError::propertyHint(),
              "Enter the exact Search Console property, such as sc-domain:example.com or https://www.example.com/.");
}

// A domain property needs the exact lowercase sc-domain: prefix followed by a bare host: no path,
// port, user, space, query or percent escape. A URL prefix needs http or https, may omit the path,
// and must have no query, fragment, user info or surrounding spaces.
TEST(SearchConsoleReader, PropertyForms)
{
    struct Case {
        const char* property;
        bool valid;
    };
    const Case cases[] = {
        {"sc-domain:example.com", true},
        {"https://www.example.com/", true},
        {"https://www.example.com", true},
        {"http://example.com/blog", true},
        {"sc-domain:", false},
        {"sc-domain:example.com/blog", false},
        {"sc-domain:example.com:8080", false},
        {"sc-domain:user@example.com", false},
        {"sc-domain:exa mple.com", false},
        {"sc-domain:example.com?x", false},
        {"sc-domain:ex%61mple.com", false},
        {"SC-DOMAIN:example.com", false},
        {"https://example.com/?q=1", false},
        {"https://example.com/#top", false},
        {"https://user:pw@example.com/", false},
        {"ftp://example.com/", false},
        {" https://example.com/", false},
        {"https://example.com/ ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchConsoleReader::validProperty(c.property), c.valid) << c.property;
}

// The end is three days before the current Pacific date. On 13 March that gives 10 March, and on 1
// April it gives 29 March. The start is 27 days before the end, so both periods hold 28 calendar
// days even though the lost DST hour falls inside the second one.
TEST(SearchConsoleReader, PeriodHoldsTwentyEightPacificDaysAcrossDaylightSaving)
{
    FakeService service;
    answerToken(service);
    service.server.enqueue(HttpAnswer::json("{}"));
    const QSCore::Date now = QSCore::Date::fromDateTime(QDateTime(QDate(2024, 4, 2), QTime(6, 30), Qt::UTC));
    const SearchReport report = readerFor(service).query(productID, "sc-domain:example.com", account, now);
    // 06:30 UTC on 2 April is 23:30 on 1 April in Los Angeles; DST began on 10 March.
    EXPECT_EQ(report.end, "2024-03-29");
    EXPECT_EQ(report.start, "2024-03-02");
}

// A usable key needs a non-empty client_email and private_key, and spaces count as non-empty.
// token_uri may be null, but any other endpoint fails, even one that differs only by a trailing
// slash. Every failure, including text that is not JSON, is the same invalidAccount error.
TEST(SearchConnection, InspectAcceptsOnlyUsableKeyFiles)
{
    struct Case {
        const char* name;
        QString json;
        bool valid;
    };
    const Case cases[] = {
        {"key file", serviceAccountJSON(), true},
        {"spaces count", R"({"client_email":" ","private_key":" "})", true},
        {"null token_uri", serviceAccountJSON(R"("token_uri":null)"), true},
        {"empty email", R"({"client_email":"","private_key":"k"})", false},
        {"empty key", R"({"client_email":"a","private_key":""})", false},
        {"other endpoint", serviceAccountJSON(R"("token_uri":"https://oauth2.googleapis.com/token/")"), false},
        {"not JSON", "nope", false},
    };
    for (const Case& c : cases) {
        bool valid = true;
        try {
            // When inspect succeeds, the account it returns must carry an email.
            const SearchServiceAccount found = SearchConnection::inspect(c.json);
            EXPECT_FALSE(found.client_email.isEmpty()) << c.name;
        } catch (const SearchError& error) {
            valid = false;
            EXPECT_EQ(error, SearchError::invalidAccount()) << c.name;
            EXPECT_EQ(error.description(), "Choose a valid Google service account key.");
        }
        EXPECT_EQ(valid, c.valid) << c.name;
    }
}

// Both ID fields hold the same UUID here. The fetchedAt with fractional seconds must survive the
// write and read exactly for the equality check to pass.
TEST(SearchReport, JSONFormKeepsEveryField)
{
    const SearchReport report{productID, productID, "sc-domain:example.com", account, "2024-02-12", "2024-03-10",
                              QSCore::Date{757382400.123456}, {{"2024-03-10", 2, 30}}};
    const QJsonValue json = QSCore::Json::write(report);
    // QJsonObject::keys returns keys sorted, so this list is alphabetical rather than in write
    // order.
    EXPECT_EQ(json.toObject().keys(), (QStringList{"account", "days", "end", "fetchedAt", "id", "productID", "property", "start"}));
    SearchReport back;
    QSCore::Json::read(json, back);
    EXPECT_EQ(back, report);
}
