/*
 * Tests the token and reviews side of AppStoreConnectConnector. `makeToken` builds an ES256 JWT,
 * which is checked by decoding it and verifying it with the openssl tool. Unusable key files fail
 * in `validate`, `fetchReviews` and `fetchMetrics` alike. `fetchReviews` finds the app id by
 * bundle id, then reads at most three pages of customer reviews. It follows next links only when
 * they stay on the API host over https, and reuses one token for the whole call. Any failing
 * status ends the call, and the static `parse` skips reviews it cannot read.
 */
#include "connectors/app_store_connect_connector.h"
#include "tests/connectors/fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <openssl/bn.h>
#include <openssl/ecdsa.h>

using namespace QSConnectors;
using namespace TestSupport;

namespace {

// Fixed issuer and key id, so the decoded header and payload can be compared as exact strings.
constexpr auto issuer = "57246542-96fe-1a63-e053-0824d011072a";
constexpr auto keyID = "2X9R4HXF34";

AppStoreConnectConnector connector(const ConnectorFetch& fetch, const QString& pem = testKeys().ecPEM)
{
    return AppStoreConnectConnector(issuer, keyID, pem, fetch);
}

// The openssl tool verifies ECDSA signatures in their DER form.
QByteArray derSignature(const QByteArray& raw)
{
    ECDSA_SIG* signature = ECDSA_SIG_new();
    // `ECDSA_SIG_set0` takes ownership of both BIGNUMs, so freeing the signature frees them too.
    ECDSA_SIG_set0(signature, BN_bin2bn(reinterpret_cast<const unsigned char*>(raw.constData()), 32, nullptr),
                   BN_bin2bn(reinterpret_cast<const unsigned char*>(raw.constData()) + 32, 32, nullptr));
    unsigned char* out = nullptr;
    // With `out` null, `i2d_ECDSA_SIG` allocates the buffer, which is why it is released with
    // `OPENSSL_free`.
    const int length = i2d_ECDSA_SIG(signature, &out);
    QByteArray der(reinterpret_cast<const char*>(out), length);
    OPENSSL_free(out);
    ECDSA_SIG_free(signature);
    return der;
}

// Builds `count` reviews with ids first to first+count-1 and identical attributes. A "links.next"
// entry is added only when `next` is given.
QByteArray reviewsPage(int first, int count, const QByteArray& next = {})
{
    QJsonArray data;
    for (int i = first; i < first + count; ++i)
        data.append(QJsonObject{{"type", "customerReviews"},
                                {"id", QString::number(i)},
                                {"attributes", QJsonObject{{"rating", 2}, {"title", "T"}, {"body", "B"},
                                                           {"createdDate", "2025-03-01T08:30:00.250-07:00"},
                                                           {"territory", "USA"}}}});
    QJsonObject page{{"data", data}};
    if (!next.isEmpty())
        page.insert("links", QJsonObject{{"self", "x"}, {"next", QString::fromLatin1(next)}});
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

const QByteArray appFound = R"({"data":[{"type":"apps","id":"1476097583","attributes":{"bundleId":"com.example"}}]})";

} // namespace

TEST(AppStoreConnectToken, VerifiesWithTheOpenSSLTool)
{
    // The fractional second is dropped: iat is 1700000000, and exp is 1100 seconds later,
    // 1700001100.
    const QString token = connector(refusingFetch()).makeToken(QSCore::Date::fromUnixSeconds(1700000000.9));
    const QStringList parts = token.split(u'.');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(base64urlDecoded(parts[0]), R"({"alg":"ES256","kid":"2X9R4HXF34","typ":"JWT"})");
    EXPECT_EQ(base64urlDecoded(parts[1]),
              R"({"aud":"appstoreconnect-v1","exp":1700001100,"iat":1700000000,"iss":"57246542-96fe-1a63-e053-0824d011072a"})");
    // 64 signature bytes in unpadded base64url take ceil(64·4/3) = 86 characters.
    EXPECT_EQ(parts[2].size(), 86);
    const QByteArray raw = base64urlDecoded(parts[2]);
    ASSERT_EQ(raw.size(), 64);
    EXPECT_TRUE(opensslVerifies(testKeys().ecPublicPath, (parts[0] + u'.' + parts[1]).toLatin1(), derSignature(raw)));
}

TEST(AppStoreConnectToken, KeysThatAreNoP256KeyFailBeforeAnyRequest)
{
    const auto bad = ConnectorError::invalidCredentials("That file isn't a valid App Store Connect key (.p8).");
    // Text that is no PEM, an RSA key, a P-384 key and an encrypted key all fail the same way.
    for (const QString& pem : {QString("not a key"), testKeys().rsaPKCS8PEM, testKeys().ecP384PEM, testKeys().ecEncryptedPEM}) {
        const AppStoreConnectConnector asc = connector(refusingFetch(), pem);
        EXPECT_EQ(connectorErrorOf([&] { asc.validate(); }), bad);
        EXPECT_EQ(connectorErrorOf([&] { asc.fetchReviews("com.example"); }), bad);
        EXPECT_EQ(connectorErrorOf([&] { asc.fetchMetrics("com.example"); }), bad);
    }
}

// Every page links onward, so only the three-page limit stops the walk after 600 reviews and four
// requests.
TEST(AppStoreConnectReviews, ReadsThreePagesAtMost)
{
    FakeService apple;
    apple.server.enqueue(HttpAnswer::json(appFound));
    apple.server.enqueue(HttpAnswer::json(reviewsPage(0, 200, "https://api.appstoreconnect.apple.com/v1/apps/1476097583/customerReviews?cursor=Mg")));
    apple.server.enqueue(HttpAnswer::json(reviewsPage(200, 200, "https://api.appstoreconnect.apple.com/v1/apps/1476097583/customerReviews?cursor=NA")));
    apple.server.enqueue(HttpAnswer::json(reviewsPage(400, 200, "https://api.appstoreconnect.apple.com/v1/apps/1476097583/customerReviews?cursor=Ng")));
    const QList<QSCore::ReviewRecord> reviews = connector(apple.fetch()).fetchReviews("com.example");

    EXPECT_EQ(reviews.size(), 600);
    // 08:30:00.250 at -07:00 is 15:30:00.250 UTC, which is 1740787200 + 55800 seconds plus the
    // fraction: 1740843000.25.
    EXPECT_EQ(reviews[0], (QSCore::ReviewRecord{"0", 2, "T", "B", QSCore::Date::fromUnixSeconds(1740843000.25), std::nullopt, "USA"}));
    ASSERT_EQ(apple.server.requestCount(), 4);
    // The app lookup asks for a single match with limit=1.
    EXPECT_EQ(apple.built(0).url.toString(QUrl::FullyEncoded),
              "https://api.appstoreconnect.apple.com/v1/apps?filter%5BbundleId%5D=com.example&limit=1");
    // The first page is sorted newest first, takes 200 reviews and asks only for the five fields
    // that parse reads.
    EXPECT_EQ(apple.server.requests().at(1).target,
              "/v1/apps/1476097583/customerReviews?sort=-createdDate&limit=200"
              "&fields%5BcustomerReviews%5D=rating%2Ctitle%2Cbody%2CcreatedDate%2Cterritory");
    // Later pages use the next link exactly as given.
    EXPECT_EQ(apple.server.requests().at(2).target, "/v1/apps/1476097583/customerReviews?cursor=Mg");
    const QByteArray authorization = apple.server.requests().at(3).header("authorization");
    EXPECT_TRUE(authorization.startsWith("Bearer ey"));
    // The first and last requests carry the same token, so one token is made per call.
    EXPECT_EQ(authorization, apple.server.requests().at(0).header("authorization")); // one token for the call
}

TEST(AppStoreConnectReviews, NextPagesElsewhereAreNotFollowed)
{
    // Refused links: an http scheme, another host, a host that only starts with the API host, and
    // text that is no address. Each stops after the first page.
    for (const char* next : {"http://api.appstoreconnect.apple.com/v1/x", "https://collector.example/v1/x",
                             "https://api.appstoreconnect.apple.com.example/v1/x", "not an address"}) {
        FakeService apple;
        apple.server.enqueue(HttpAnswer::json(appFound));
        apple.server.enqueue(HttpAnswer::json(reviewsPage(0, 2, next)));
        EXPECT_EQ(connector(apple.fetch()).fetchReviews("com.example").size(), 2) << next;
        EXPECT_EQ(apple.server.requestCount(), 2) << next;
    }
}

TEST(AppStoreConnectReviews, FailuresEndTheWholeCall)
{
    struct Case {
        const char* name;
        QList<HttpAnswer> answers;
        std::optional<ConnectorError> error;
    };
    // A 500 on the second page throws, so the first page's review is lost too. An app id that is
    // not text, or that is empty, "." or "..", counts as no app. The reviews messages for 401 and
    // 403 differ from the analytics ones.
    const Case cases[] = {
        {"second page 500",
         {HttpAnswer::json(appFound), HttpAnswer::json(reviewsPage(0, 1, "https://api.appstoreconnect.apple.com/v1/next")),
          HttpAnswer::json("{}", 500)},
         ConnectorError::failed("App Store Connect returned an error (500).")},
        {"no app", {HttpAnswer::json(R"({"data":[]})")},
         ConnectorError::appNotFound("com.example wasn't found in this App Store Connect account.")},
        {"app id not text", {HttpAnswer::json(R"({"data":[{"id":7}]})")},
         ConnectorError::appNotFound("com.example wasn't found in this App Store Connect account.")},
        // An id that is no path segment of its own would fold into the path
        // and send the token to another endpoint.
        {"app id empty", {HttpAnswer::json(R"({"data":[{"id":""}]})")},
         ConnectorError::appNotFound("com.example wasn't found in this App Store Connect account.")},
        {"app id .", {HttpAnswer::json(R"({"data":[{"id":"."}]})")},
         ConnectorError::appNotFound("com.example wasn't found in this App Store Connect account.")},
        {"app id ..", {HttpAnswer::json(R"({"data":[{"id":".."}]})")},
         ConnectorError::appNotFound("com.example wasn't found in this App Store Connect account.")},
        {"401", {HttpAnswer::json("{}", 401)},
         ConnectorError::invalidCredentials("App Store Connect rejected this key. Check the Issuer ID, Key ID and key file.")},
        {"403", {HttpAnswer::json("{}", 403)},
         ConnectorError::accessDenied("This App Store Connect key doesn't have permission to read reviews.")},
    };
    for (const Case& c : cases) {
        FakeService apple;
        for (const HttpAnswer& answer : c.answers)
            apple.server.enqueue(answer);
        EXPECT_EQ(connectorErrorOf([&] { connector(apple.fetch()).fetchReviews("com.example"); }), c.error) << c.name;
        // The request count equals the answers queued, so nothing is sent after the failing
        // answer.
        EXPECT_EQ(apple.server.requestCount(), c.answers.size()) << c.name;
    }
    // An empty bundle id fails before any request is made.
    EXPECT_EQ(connectorErrorOf([&] { connector(refusingFetch()).fetchReviews(""); }),
              ConnectorError::missingIdentifier("Add this app's bundle ID to fetch its reviews."));

    FakeService check;
    check.server.enqueue(HttpAnswer::json("{}", 201));
    // For `validate`, a 201 is not success; the code appears in the message. The check itself is a
    // bare "/v1/apps?limit=1".
    EXPECT_EQ(connectorErrorOf([&] { connector(check.fetch()).validate(); }), ConnectorError::failed("App Store Connect returned an error (201)."));
    EXPECT_EQ(check.server.requests().at(0).target, "/v1/apps?limit=1");
}

TEST(AppStoreConnectReviews, AppIdsThatAreNoPathSegmentSendNothingMore)
{
    // The app id goes between two segments of every later path; one that
    // Qt's request line would fold or drop would send the token elsewhere.
    for (const QString& bad : idsNoPathHolds()) {
        FakeService apple;
        apple.server.enqueue(HttpAnswer::json(QJsonDocument(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", bad}}}}}).toJson()));
        // This queued page is never asked for; the count below shows only the lookup went out.
        apple.server.enqueue(HttpAnswer::json(reviewsPage(0, 1)));
        EXPECT_EQ(connectorErrorOf([&] { connector(apple.fetch()).fetchReviews("com.example"); }),
                  ConnectorError::appNotFound("com.example wasn't found in this App Store Connect account."))
            << bad.toStdString();
        EXPECT_EQ(apple.server.requestCount(), 1) << bad.toStdString();
        EXPECT_EQ(apple.notAsBuilt(), QStringList()) << bad.toStdString();
    }
}

TEST(AppStoreConnectReviews, ParsePassesOverUnreadableReviews)
{
    // Five reviews. "a" has only a date. "b" has a fractional rating and a numeric territory. "c"
    // has no date. "d" has no attributes. The last has no id. Only "a" and "b" survive.
    const QJsonObject page = jsonOf(R"({"data":[
        {"id":"a","attributes":{"createdDate":"2025-03-01T08:30:00Z"}},
        {"id":"b","attributes":{"rating":4.5,"createdDate":"2025-03-01T08:30:00Z","territory":7}},
        {"id":"c","attributes":{"title":"no date"}},
        {"id":"d"},
        {"attributes":{"createdDate":"2025-03-01T08:30:00Z"}}]})");
    const QList<QSCore::ReviewRecord> records = AppStoreConnectConnector::parse(page);
    ASSERT_EQ(records.size(), 2);
    // Missing title and body become empty strings, while a missing rating or territory becomes
    // nullopt; 08:30Z is 1740787200 + 30600 = 1740817800.
    EXPECT_EQ(records[0], (QSCore::ReviewRecord{"a", std::nullopt, "", "", QSCore::Date::fromUnixSeconds(1740817800), std::nullopt, std::nullopt}));
    // A rating of 4.5 is not read as a rating, and a numeric territory gives no locale, yet the
    // review is kept.
    EXPECT_EQ(records[1].rating, std::nullopt);
    EXPECT_EQ(records[1].locale, std::nullopt);
}
