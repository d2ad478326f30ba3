/*
 * Connects to Google Play with a service-account key file. The constructor reads the key file and
 * pins its token address. makeAssertion turns the PEM key into DER and signs an hour-long RS256
 * assertion, which accessToken trades for a bearer token. fetchReviews checks the package name,
 * gets a new token, pages through the reviews endpoint and hands each page to parse. Every
 * rejection is thrown as a ConnectorError, and nothing but the account and the fetch is kept
 * between calls.
 */
#include "google_play_connector.h"

#include "connectors/connector_error.h"
#include "connectors/der_reader.h"
#include "connectors/openssl_signing.h"
#include "connectors/reply_json.h"
#include "connectors/service_address.h"
#include "connectors/signing_input.h"

#include <QJsonDocument>
#include <QRegularExpression>

#include <openssl/x509.h>

#include <cmath>
#include <memory>

namespace QSConnectors {

namespace {

constexpr auto notAKeyFileText = "That file isn't a Google service account key (.json).";
constexpr auto unknownEndpointText = "The Google token endpoint is not recognized.";
constexpr auto unreadableKeyText = "The service account's private key couldn't be read.";
constexpr auto cannotSignText = "The service account's private key couldn't sign a request.";
constexpr auto rejectedText = "Google rejected this service account.";
constexpr auto missingPackageText = "Add this app's package name to fetch its reviews.";
constexpr auto noAccessText = "This service account can't read reviews for %1. Give it access in Play Console.";
constexpr auto notFoundText = "%1 wasn't found in Google Play.";
constexpr auto playErrorText = "Google Play returned an error (%1).";

constexpr auto playHost = "androidpublisher.googleapis.com";
constexpr auto jwtBearerGrant = "urn:ietf:params:oauth:grant-type:jwt-bearer";
// Each page asks for 100 reviews, so one fetch sends at most five review requests after its token
// request.
constexpr int maxReviewPages = 5;

ConnectorError invalidCredentials(const char* text)
{
    return ConnectorError::invalidCredentials(QString::fromLatin1(text));
}

// Base64 as written, nothing tolerated: only the alphabet, padding only at
// the end and only as much as the length needs.
std::optional<QByteArray> strictBase64(const QString& text)
{
    // For example, a 6-character text without padding fails while its padded 8-character form
    // passes; spaces and line breaks fail too.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(u"(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// pkcs1 is the RSAPrivateKey from rsaKeyDER; an unreadable key and a failed signature both surface
// as invalid credentials, never as a transport failure.
QByteArray signRS256(const QByteArray& pkcs1, const QByteArray& data)
{
    const auto* p = reinterpret_cast<const unsigned char*>(pkcs1.constData());
    const PKey key(d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, long(pkcs1.size())));
    if (!key)
        throw invalidCredentials(unreadableKeyText);
    const auto signature = signSHA256(key.get(), data);
    if (!signature)
        throw invalidCredentials(cannotSignText);
    return *signature;
}

// A name that is no package name could change the address it goes into;
// ".", ".." and names such as ".h", which the request line would drop, pass
// the pattern but are no path segment of their own.
std::optional<QString> packageSegment(const QString& name)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(u"[A-Za-z0-9_.]+"));
    if (!form.match(name).hasMatch())
        return std::nullopt;
    return ServiceAddress::pathSegment(name);
}

} // namespace

// Malformed JSON, a top-level value that is not an object and a failed field decode all give none,
// which the constructor reports as not a key file.
std::optional<GooglePlayConnector::ServiceAccount> GooglePlayConnector::ServiceAccount::fromJSON(const QString& keyText)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(keyText.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    ServiceAccount account;
    try {
        QSCore::Json::read(QJsonValue(document.object()), account);
    } catch (const QSCore::Json::DecodeError&) {
        return std::nullopt;
    }
    return account;
}

GooglePlayConnector::GooglePlayConnector(const QString& serviceAccountJSON, ConnectorFetch fetch)
    : m_fetch(std::move(fetch))
{
    const auto account = ServiceAccount::fromJSON(serviceAccountJSON);
    if (!account)
        throw invalidCredentials(notAKeyFileText);
    m_account = *account;
    // The assertion, and with it the key's authority, goes to this address:
    // never anywhere but Google's own endpoint.
    if (m_account.token_uri && *m_account.token_uri != QLatin1String(googleTokenEndpoint))
        throw invalidCredentials(unknownEndpointText);
}

QByteArray GooglePlayConnector::rsaKeyDER(const QString& pem)
{
    // Splits on every line-break form, with CRLF counted as one break; the armour lines, which
    // start with five dashes, are dropped before joining.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    QString joined;
    for (const QString& line : pem.split(lineBreaks, Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("-----")))
            joined += line;
    const auto der = strictBase64(joined);
    if (!der)
        throw invalidCredentials(unreadableKeyText);
    // PrivateKeyInfo is a SEQUENCE (0x30) holding a version INTEGER (0x02), an algorithm SEQUENCE
    // (0x30) that is skipped unread, then an OCTET STRING (0x04) whose contents are the PKCS#1
    // key.
    DERReader outer(*der);
    const auto info = outer.read(0x30);
    if (!info)
        throw invalidCredentials(unreadableKeyText);
    DERReader inner(*info);
    if (!inner.read(0x02) || !inner.read(0x30))
        throw invalidCredentials(unreadableKeyText);
    const auto key = inner.read(0x04);
    if (!key)
        throw invalidCredentials(unreadableKeyText);
    return *key;
}

QString GooglePlayConnector::makeAssertion(QSCore::Date now, const QString& scope) const
{
    // The PEM is decoded anew on every call, so a bad key fails here before any request is built.
    const QByteArray der = rsaKeyDER(m_account.private_key);
    // Fractional seconds are dropped: a now of 1700000000.9 gives iat 1700000000 and exp
    // 1700003600.
    const qint64 issuedAt = qint64(std::floor(now.unixSeconds()));
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("RS256")}, {QStringLiteral("typ"), QStringLiteral("JWT")}};
    // Since the constructor refuses any other token_uri, the audience is always Google's token
    // endpoint.
    const QJsonObject claims{
        {QStringLiteral("iss"), m_account.client_email},
        {QStringLiteral("scope"), scope},
        {QStringLiteral("aud"), m_account.token_uri.value_or(QString::fromLatin1(googleTokenEndpoint))},
        {QStringLiteral("iat"), issuedAt},
        {QStringLiteral("exp"), issuedAt + 3600},
    };
    const QString input = signingInput(header, claims);
    // The result is the signing input, a dot, then the base64url RS256 signature of that input's
    // UTF-8 bytes.
    return input + u'.' + base64url(signRS256(der, input.toUtf8()));
}

QString GooglePlayConnector::accessToken(const QString& scope) const
{
    // Made before anything is sent: a key that cannot sign sends nothing.
    const QString assertion = makeAssertion(QSCore::Date::now(), scope);
    ConnectorRequest request;
    request.method = "POST";
    request.url = QUrl(QString::fromLatin1(googleTokenEndpoint));
    request.timeout = requestTimeout;
    request.headers = {{"content-type", "application/x-www-form-urlencoded"}};
    request.body = QByteArray("grant_type=") + jwtBearerGrant + "&assertion=" + assertion.toLatin1();
    const ConnectorReply reply = m_fetch(request);
    // Any status other than 200, a body that is not a JSON object, or a missing or non-string
    // access_token counts as a rejected account; a TransportError from the fetch passes through
    // unchanged.
    if (reply.status != 200)
        throw invalidCredentials(rejectedText);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    const QJsonValue token = document.object().value(QLatin1String("access_token"));
    if (error.error != QJsonParseError::NoError || !document.isObject() || !token.isString())
        throw invalidCredentials(rejectedText);
    return token.toString();
}

void GooglePlayConnector::validate() const
{
    // Validation is one full token exchange whose token is discarded; it passes when nothing is
    // thrown.
    accessToken(QString::fromLatin1(androidPublisherScope));
}

QList<QSCore::ReviewRecord> GooglePlayConnector::fetchReviews(const QString& packageName) const
{
    // Both identifier checks come before the token request, so an empty or malformed package name
    // sends nothing.
    if (packageName.isEmpty())
        throw ConnectorError::missingIdentifier(QString::fromLatin1(missingPackageText));
    const auto segment = packageSegment(packageName);
    if (!segment)
        throw ConnectorError::appNotFound(QString::fromLatin1(notFoundText).arg(packageName));
    const QString token = accessToken(QString::fromLatin1(androidPublisherScope));

    const QString path = QStringLiteral("/androidpublisher/v3/applications/%1/reviews").arg(*segment);
    QList<QSCore::ReviewRecord> result;
    std::optional<QString> pageToken;
    // The reviews gathered so far are local, so a failure on any page throws them away along with
    // the error.
    for (int page = 0; page < maxReviewPages; ++page) {
        ServiceAddress::QueryItems query{{QStringLiteral("maxResults"), QStringLiteral("100")}};
        if (pageToken)
            query.append({QStringLiteral("token"), *pageToken});
        ConnectorRequest request;
        request.method = "GET";
        request.url = ServiceAddress::build(QString::fromLatin1(playHost), path, query);
        request.timeout = requestTimeout;
        request.headers = {{"authorization", "Bearer " + token.toUtf8()}};
        const ConnectorReply reply = m_fetch(request);
        if (reply.status == 401 || reply.status == 403)
            throw ConnectorError::accessDenied(QString::fromLatin1(noAccessText).arg(packageName));
        if (reply.status == 404)
            throw ConnectorError::appNotFound(QString::fromLatin1(notFoundText).arg(packageName));
        // A status of 0, meaning no HTTP answer, also lands here and is reported as an error with
        // code 0.
        if (reply.status != 200)
            throw ConnectorError::failed(QString::fromLatin1(playErrorText).arg(reply.status));
        // A body that is not JSON throws ReplyParseError. Any other non-object gives an empty
        // object, which yields no reviews and no next token, so the loop ends.
        const QJsonObject body = ReplyJSON::parseObject(reply.body);
        result += parse(body);
        // Paging stops when nextPageToken is absent or not a string, or after the fifth page even
        // if a token remains.
        pageToken = ReplyJSON::text(body.value(QLatin1String("tokenPagination")).toObject().value(QLatin1String("nextPageToken")));
        if (!pageToken)
            break;
    }
    return result;
}

QList<QSCore::ReviewRecord> GooglePlayConnector::parse(const QJsonObject& page)
{
    using namespace ReplyJSON;
    QList<QSCore::ReviewRecord> result;
    for (const QJsonObject& review : objects(page.value(QLatin1String("reviews")))) {
        const auto id = text(review.value(QLatin1String("reviewId")));
        const QJsonValue comments = review.value(QLatin1String("comments"));
        if (!id || !comments.isArray())
            continue;
        std::optional<QJsonObject> comment;
        // Only the first comment entry whose userComment is an object is used; later entries are
        // never read.
        for (const QJsonObject& candidate : objects(comments))
            if ((comment = object(candidate.value(QLatin1String("userComment")))))
                break;
        if (!comment)
            continue;
        const auto body = text(comment->value(QLatin1String("text")));
        if (!body)
            continue;
        const QJsonValue seconds = comment->value(QLatin1String("lastModified")).toObject().value(QLatin1String("seconds"));
        // Seconds may come as a decimal string or as a JSON number; anything unreadable becomes 0.
        const double unix = seconds.isString() ? decimalNumber(seconds.toString()).value_or(0)
                                               : finiteNumber(seconds).value_or(0);
        // The rating is none when starRating is missing or not a whole number; the text is trimmed
        // of surrounding whitespace.
        result.append({*id, wholeNumber(comment->value(QLatin1String("starRating"))), QString(), body->trimmed(),
                       QSCore::Date::fromUnixSeconds(unix), text(comment->value(QLatin1String("appVersionName"))),
                       text(comment->value(QLatin1String("reviewerLanguage")))});
    }
    return result;
}

} // namespace QSConnectors
