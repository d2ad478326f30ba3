#include "connectors/connector_error.h"
#include "connectors/google_play_connector.h"
#include "connectors/signing_input.h"
#include "tests/connectors/fake_service.h"

#include <QJsonDocument>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace QSConnectors;
using namespace TestSupport;

namespace {

ConnectorError credentialsError(const char* text)
{
    return ConnectorError::invalidCredentials(QString::fromLatin1(text));
}

QString withKey(const QString& pem)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"client_email", "a@b.iam.gserviceaccount.com"}, {"private_key", pem}}).toJson());
}

} // namespace

TEST(SigningInput, SortsKeysEscapesSlashesAndDropsPadding)
{
    const QString input = signingInput({{"typ", "JWT"}, {"alg", "RS256"}},
                                       {{"scope", "https://x/y"}, {"iat", 1700000000}, {"aud", "a"}});
    const QStringList parts = input.split(u'.');
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(base64urlDecoded(parts[0]), R"({"alg":"RS256","typ":"JWT"})");
    EXPECT_EQ(base64urlDecoded(parts[1]), R"({"aud":"a","iat":1700000000,"scope":"https:\/\/x\/y"})");
    EXPECT_FALSE(input.contains(u'=') || input.contains(u'+') || input.contains(u'/'));
}

TEST(ServiceAccountKey, ConstructorChecksTheFileAndTheTokenEndpoint)
{
    struct Case {
        const char* name;
        QString json;
        std::optional<ConnectorError> error;
    };
    const auto notAKey = credentialsError("That file isn't a Google service account key (.json).");
    const auto unknownEndpoint = credentialsError("The Google token endpoint is not recognized.");
    const Case cases[] = {
        {"no token_uri", serviceAccountJSON(), std::nullopt},
        {"null token_uri", serviceAccountJSON(R"("token_uri":null)"), std::nullopt},
        {"Google's token_uri", serviceAccountJSON(R"("token_uri":"https://oauth2.googleapis.com/token")"), std::nullopt},
        {"further members", serviceAccountJSON(R"("project_id":"p","private_key_id":"k","client_id":"1")"), std::nullopt},
        {"key that is no key", withKey("not a key"), std::nullopt},
        {"trailing slash", serviceAccountJSON(R"("token_uri":"https://oauth2.googleapis.com/token/")"), unknownEndpoint},
        {"other host", serviceAccountJSON(R"("token_uri":"https://attacker.example/token")"), unknownEndpoint},
        {"token_uri not text", serviceAccountJSON(R"("token_uri":5)"), notAKey},
        {"not JSON", "client_email=a", notAKey},
        {"array", "[]", notAKey},
        {"no email", R"({"private_key":"k"})", notAKey},
        {"null key", R"({"client_email":"a","private_key":null})", notAKey},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connectorErrorOf([&] { GooglePlayConnector(c.json, refusingFetch()); }), c.error) << c.name;
}

TEST(ServiceAccountKey, AssertionVerifiesWithTheOpenSSLTool)
{
    const GooglePlayConnector google(serviceAccountJSON(), refusingFetch());
    const QString jwt = google.makeAssertion(QSCore::Date::fromUnixSeconds(1700000000.9), "https://www.googleapis.com/auth/webmasters.readonly");
    const QStringList parts = jwt.split(u'.');
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(base64urlDecoded(parts[0]), R"({"alg":"RS256","typ":"JWT"})");
    EXPECT_EQ(base64urlDecoded(parts[1]),
              R"({"aud":"https:\/\/oauth2.googleapis.com\/token","exp":1700003600,"iat":1700000000,)"
              R"("iss":"reader@example-project.iam.gserviceaccount.com",)"
              R"("scope":"https:\/\/www.googleapis.com\/auth\/webmasters.readonly"})");
    EXPECT_TRUE(opensslVerifies(testKeys().rsaPublicPath, (parts[0] + u'.' + parts[1]).toLatin1(), base64urlDecoded(parts[2])));
    EXPECT_FALSE(opensslVerifies(testKeys().rsaPublicPath, (parts[0] + u'.' + parts[0]).toLatin1(), base64urlDecoded(parts[2])));
}

TEST(ServiceAccountKey, PEMIsReadStrictly)
{
    const QString pem = testKeys().rsaPKCS8PEM;
    const auto unreadable = credentialsError("The service account's private key couldn't be read.");
    EXPECT_EQ(connectorErrorOf([&] { GooglePlayConnector::rsaKeyDER(QString(pem).replace("\n", "\r\n")); }), std::nullopt);
    EXPECT_EQ(GooglePlayConnector::rsaKeyDER(QString(pem).replace("\n", "\r\n")), GooglePlayConnector::rsaKeyDER(pem));
    const QStringList lines = pem.split(u'\n');
    QString spaced = pem;
    spaced.replace(lines[1], lines[1] + u' ');
    for (const QString& bad : {spaced, testKeys().rsaPKCS1PEM, QString("-----BEGIN PRIVATE KEY-----\nAAAA=\n"), QString()})
        EXPECT_EQ(connectorErrorOf([&] { GooglePlayConnector::rsaKeyDER(bad); }), unreadable) << bad.left(40).toStdString();
}

TEST(ServiceAccountKey, TokenExchangeSendsTheGrantAndReadsTheToken)
{
    FakeService google;
    google.server.enqueue(HttpAnswer::json(R"({"access_token":"ya29.token","expires_in":3599,"token_type":"Bearer"})"));
    const GooglePlayConnector connector(serviceAccountJSON(), google.fetch());
    EXPECT_EQ(connector.accessToken("https://www.googleapis.com/auth/androidpublisher"), "ya29.token");

    const ConnectorRequest built = google.built(0);
    EXPECT_EQ(built.url, QUrl("https://oauth2.googleapis.com/token"));
    EXPECT_EQ(built.method, "POST");
    EXPECT_EQ(built.timeout, std::chrono::seconds(60));
    const HttpRequest sent = google.server.requests().value(0);
    EXPECT_EQ(sent.path(), "/token");
    EXPECT_EQ(sent.header("content-type"), "application/x-www-form-urlencoded");
    ASSERT_TRUE(sent.body.startsWith("grant_type=urn:ietf:params:oauth:grant-type:jwt-bearer&assertion="));
    const QStringList jwt = QString::fromLatin1(sent.body.mid(sent.body.indexOf("assertion=") + 10)).split(u'.');
    ASSERT_EQ(jwt.size(), 3);
    EXPECT_EQ(jsonOf(base64urlDecoded(jwt[1])).value("scope").toString(), "https://www.googleapis.com/auth/androidpublisher");
}

TEST(ServiceAccountKey, EveryRefusalReadsAsARejectedAccount)
{
    const auto rejected = credentialsError("Google rejected this service account.");
    const HttpAnswer answers[] = {
        HttpAnswer::json(R"({"error":"invalid_grant"})", 400),
        HttpAnswer::json(R"({"error":"unauthorized_client"})", 401),
        HttpAnswer::text("<html>not json</html>"),
        HttpAnswer::json(R"({"token_type":"Bearer"})"),
        HttpAnswer::json(R"({"access_token":42})"),
    };
    for (const HttpAnswer& answer : answers) {
        FakeService google;
        google.server.enqueue(answer);
        const GooglePlayConnector connector(serviceAccountJSON(), google.fetch());
        const auto error = connectorErrorOf([&] { connector.accessToken("scope"); });
        EXPECT_EQ(error, rejected) << answer.status;
        // The refusal's body and the key never reach the sentence.
        EXPECT_FALSE(error->description().contains("invalid_grant"));
    }
    const GooglePlayConnector notHTTP(serviceAccountJSON(), [](const ConnectorRequest&) { return ConnectorReply{0, "{}"}; });
    EXPECT_EQ(connectorErrorOf([&] { notHTTP.accessToken("scope"); }), rejected);
}

TEST(ServiceAccountKey, UnreadableKeySendsNothing)
{
    const GooglePlayConnector connector(withKey("not a key"), refusingFetch());
    EXPECT_EQ(connectorErrorOf([&] { connector.accessToken("scope"); }),
              credentialsError("The service account's private key couldn't be read."));
}

TEST(ServiceAccountKey, TransportErrorsPassThroughUnchanged)
{
    FakeService google;
    google.server.setHandler([](const HttpRequest&) { return HttpAnswer::hangUp(); });
    const GooglePlayConnector connector(serviceAccountJSON(), google.fetch());
    try {
        connector.accessToken("scope");
        FAIL() << "no error";
    } catch (const ConnectorError&) {
        FAIL() << "a transport failure became a connector error";
    } catch (const TransportError& error) {
        EXPECT_TRUE(error.description().contains("127.0.0.1"));
    }
}
