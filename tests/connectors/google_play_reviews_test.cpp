#include "connectors/google_play_connector.h"
#include "tests/connectors/fake_service.h"

#include <gtest/gtest.h>

using namespace QSConnectors;
using namespace TestSupport;

namespace {

const QByteArray tokenAnswer = R"({"access_token":"ya29.play","token_type":"Bearer"})";

QByteArray reviewPage(const char* id, std::optional<const char*> next)
{
    QByteArray page = QByteArray(R"({"reviews":[{"reviewId":")") + id + R"(","authorName":"A","comments":[)"
        + R"({"userComment":{"text":"\n  Great app","lastModified":{"seconds":"1700000000","nanos":5},"starRating":5,)"
        + R"("appVersionName":"3.0","reviewerLanguage":"en_GB"}}]}])";
    if (next)
        page += QByteArray(R"(,"tokenPagination":{"nextPageToken":")") + *next + "\"}";
    return page + "}";
}

} // namespace

TEST(GooglePlayReviews, ReadsUpToFivePagesWithOneToken)
{
    FakeService google;
    google.server.enqueue(HttpAnswer::json(tokenAnswer));
    for (int i = 0; i < 6; ++i)
        google.server.enqueue(HttpAnswer::json(reviewPage("r", "tok/+=")));
    const GooglePlayConnector play(serviceAccountJSON(), google.fetch());
    const QList<QSCore::ReviewRecord> reviews = play.fetchReviews("com.example.app");

    ASSERT_EQ(reviews.size(), 5);
    EXPECT_EQ(reviews[0], (QSCore::ReviewRecord{"r", 5, "", "Great app", QSCore::Date::fromUnixSeconds(1700000000), "3.0", "en_GB"}));
    ASSERT_EQ(google.server.requestCount(), 6);
    EXPECT_EQ(google.built(1).url,
              QUrl("https://androidpublisher.googleapis.com/androidpublisher/v3/applications/com.example.app/reviews?maxResults=100"));
    EXPECT_EQ(google.server.requests().at(2).target,
              "/androidpublisher/v3/applications/com.example.app/reviews?maxResults=100&token=tok%2F%2B%3D");
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(google.server.requests().at(i).header("authorization"), "Bearer ya29.play");
    EXPECT_EQ(google.notAsBuilt(), QStringList());
}

TEST(GooglePlayReviews, StatusesBecomeTheirErrors)
{
    struct Case {
        int status;
        ConnectorError error;
    };
    const Case cases[] = {
        {401, ConnectorError::accessDenied("This service account can't read reviews for com.example.app. Give it access in Play Console.")},
        {403, ConnectorError::accessDenied("This service account can't read reviews for com.example.app. Give it access in Play Console.")},
        {404, ConnectorError::appNotFound("com.example.app wasn't found in Google Play.")},
        {500, ConnectorError::failed("Google Play returned an error (500).")},
    };
    for (const Case& c : cases) {
        FakeService google;
        google.server.enqueue(HttpAnswer::json(tokenAnswer));
        google.server.enqueue(HttpAnswer::json(reviewPage("r", "next")));
        google.server.enqueue(HttpAnswer::json("{}", c.status));
        EXPECT_EQ(connectorErrorOf([&] { GooglePlayConnector(serviceAccountJSON(), google.fetch()).fetchReviews("com.example.app"); }), c.error);
    }
}

TEST(GooglePlayReviews, NamesThatAreNoPackageSendNothing)
{
    const GooglePlayConnector play(serviceAccountJSON(), refusingFetch());
    EXPECT_EQ(connectorErrorOf([&] { play.fetchReviews(""); }), ConnectorError::missingIdentifier("Add this app's package name to fetch its reviews."));
    for (const char* name : {"com.example/../x", "com example", "com.example?x=1", "com.example%2F", "com.example\n",
                             "com.example\r\n", ".", ".."})
        EXPECT_EQ(connectorErrorOf([&] { play.fetchReviews(name); })->kind(), ConnectorError::Kind::appNotFound) << name;
}

TEST(GooglePlayReviews, PackagesTheRequestLineWouldMoveSendNothing)
{
    // ".h" passes the package pattern, but Qt 6.4's request line drops it
    // with its slash: the token would go to /androidpublisher/v3/applications//reviews.
    for (const QString& name : idsNoPathHolds()) {
        if (name.isEmpty())
            continue; // a missing package name, above
        FakeService google;
        google.server.enqueue(HttpAnswer::json(tokenAnswer));
        google.server.enqueue(HttpAnswer::json(reviewPage("r", std::nullopt)));
        const GooglePlayConnector play(serviceAccountJSON(), google.fetch());
        EXPECT_EQ(connectorErrorOf([&] { play.fetchReviews(name); }), ConnectorError::appNotFound(name + " wasn't found in Google Play."))
            << name.toStdString();
        EXPECT_EQ(google.server.requestCount(), 0) << name.toStdString(); // not even for the token
    }
    // Dots elsewhere arrive as written.
    for (const QString name : {".ab", "..a", "a.", "a..b", "_", "com.example.app"}) {
        FakeService google;
        google.server.enqueue(HttpAnswer::json(tokenAnswer));
        google.server.enqueue(HttpAnswer::json(reviewPage("r", std::nullopt)));
        EXPECT_EQ(GooglePlayConnector(serviceAccountJSON(), google.fetch()).fetchReviews(name).size(), 1) << name.toStdString();
        ASSERT_EQ(google.server.requestCount(), 2) << name.toStdString();
        EXPECT_EQ(google.server.requests().at(1).path(), "/androidpublisher/v3/applications/" + name.toLatin1() + "/reviews");
        EXPECT_EQ(google.notAsBuilt(), QStringList()) << name.toStdString();
    }
}

TEST(GooglePlayReviews, ParseFindsTheUserCommentAndItsDate)
{
    const QJsonObject page = jsonOf(R"({"reviews":[
        {"reviewId":"a","comments":[{"developerComment":{"text":"thanks"}},{"userComment":{"text":"second","lastModified":{"seconds":1700000000}}}]},
        {"reviewId":"b","comments":[{"userComment":{"text":"no date","starRating":4.5}}]},
        {"reviewId":"c","comments":[{"developerComment":{"text":"only the developer"}}]},
        {"reviewId":"d","comments":[{"userComment":{"text":"bad seconds","lastModified":{"seconds":"nan"}}}]},
        {"reviewId":"e","comments":[{"userComment":{"text":"huge","lastModified":{"seconds":"1e400"}}}]},
        {"reviewId":"f","comments":[{"userComment":{"starRating":3}}]},
        {"comments":[{"userComment":{"text":"no id"}}]},
        {"reviewId":"g","comments":{"userComment":{"text":"not a list"}}}
    ]})");
    const QList<QSCore::ReviewRecord> records = GooglePlayConnector::parse(page);
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(records[0].text, "second");
    EXPECT_EQ(records[0].reviewedAt, QSCore::Date::fromUnixSeconds(1700000000));
    EXPECT_EQ(records[1].reviewedAt, QSCore::Date::fromUnixSeconds(0));
    EXPECT_EQ(records[1].rating, std::nullopt);
    EXPECT_EQ(records[2].reviewedAt, QSCore::Date::fromUnixSeconds(0));
    EXPECT_EQ(records[3].reviewedAt, QSCore::Date::fromUnixSeconds(0));
    EXPECT_TRUE(GooglePlayConnector::parse(jsonOf(R"({"reviews":{}})")).isEmpty());
}

TEST(GooglePlayReviews, ATimeOutEndsTheCallWithTheTransportError)
{
    FakeService google;
    google.server.enqueue(HttpAnswer::json(tokenAnswer));
    google.server.enqueue(HttpAnswer::json(reviewPage("r", "next")));
    google.server.setHandler([](const HttpRequest&) { return HttpAnswer::silence(); });
    const GooglePlayConnector play(serviceAccountJSON(), google.fetch(std::chrono::milliseconds(200)));
    try {
        play.fetchReviews("com.example.app");
        FAIL() << "no error";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.description(), "127.0.0.1 did not answer in time.");
    }
}
