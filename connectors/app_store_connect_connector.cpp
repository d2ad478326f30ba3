/*
 * Signs App Store Connect API tokens with the user's P-256 key and reads customer reviews with
 * them. makeToken reads the PEM key and builds an ES256 token carrying the issuer and key ids. It
 * turns OpenSSL's DER signature into the raw r and s form. Each fetch makes one token and passes
 * it to every request it sends. get() sends the token as a bearer header and turns 401 and 403
 * into credential and access errors. fetchReviews resolves the bundle id to an app id through
 * appID, follows next links for at most three pages and only on the API host, and parse() turns
 * each page into review records.
 */
#include "app_store_connect_connector.h"

#include "connectors/connector_error.h"
#include "connectors/openssl_signing.h"
#include "connectors/reply_json.h"
#include "connectors/service_address.h"
#include "connectors/signing_input.h"

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cmath>
#include <memory>

namespace QSConnectors {

namespace {

constexpr auto badKeyText = "That file isn't a valid App Store Connect key (.p8).";
constexpr auto cannotSignText = "The App Store Connect key couldn't sign a request.";
constexpr auto rejectedKeyText = "App Store Connect rejected this key. Check the Issuer ID, Key ID and key file.";
constexpr auto noReviewAccessText = "This App Store Connect key doesn't have permission to read reviews.";
constexpr auto errorStatusText = "App Store Connect returned an error (%1).";
constexpr auto missingBundleText = "Add this app's bundle ID to fetch its reviews.";
constexpr auto notFoundText = "%1 wasn't found in this App Store Connect account.";
// In seconds: exp is iat plus this, so an iat of 1000 gives an exp of 2100.
constexpr int tokenLifetime = 1100;
// With the limit of 200 per page, one fetch gathers at most 600 reviews.
constexpr int maxReviewPages = 3;

// Deleters for unique_ptr, so the BIO and the parsed signature are freed on every path out, throws
// included.
struct BIOFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct SigFree {
    void operator()(ECDSA_SIG* signature) const { ECDSA_SIG_free(signature); }
};

// An encrypted key must fail, never wait for a password nobody can type.
int refusePassword(char*, int, int, void*)
{
    return -1;
}

// Only an EC key on the prime256v1 curve passes. A failed PEM read, a non-EC key, an unreadable
// group name or another curve all throw the same invalidCredentials. The group name is read into a
// 64-byte buffer, and length gives its real size for the comparison.
PKey readP256Key(const QString& pem)
{
    const QByteArray bytes = pem.toUtf8();
    std::unique_ptr<BIO, BIOFree> bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
    // A null BIO leaves the key null, which the check below turns into the bad-key error.
    PKey key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, refusePassword, nullptr) : nullptr);
    char group[64] = {};
    size_t length = 0;
    if (!key || !EVP_PKEY_is_a(key.get(), "EC")
        || EVP_PKEY_get_utf8_string_param(key.get(), OSSL_PKEY_PARAM_GROUP_NAME, group, sizeof group, &length) != 1
        || QByteArrayView(group, qsizetype(length)) != "prime256v1")
        throw ConnectorError::invalidCredentials(QString::fromLatin1(badKeyText));
    return key;
}

// ES256 wants the raw 32-byte r and s, not OpenSSL's DER sequence.
QByteArray signES256(EVP_PKEY* key, const QByteArray& data)
{
    const auto fail = [] { return ConnectorError::invalidCredentials(QString::fromLatin1(cannotSignText)); };
    const auto der = signSHA256(key, data);
    if (!der)
        throw fail();
    // d2i_ECDSA_SIG advances the pointer it is given, so it works on this copy and leaves der
    // untouched.
    const auto* p = reinterpret_cast<const unsigned char*>(der->constData());
    std::unique_ptr<ECDSA_SIG, SigFree> signature(d2i_ECDSA_SIG(nullptr, &p, long(der->size())));
    if (!signature)
        throw fail();
    QByteArray raw(64, '\0');
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    // Each half is left-padded with zeros to exactly 32 bytes, so an r that is only 31 bytes long
    // still fills its half. Any other return value throws.
    if (BN_bn2binpad(ECDSA_SIG_get0_r(signature.get()), out, 32) != 32
        || BN_bn2binpad(ECDSA_SIG_get0_s(signature.get()), out + 32, 32) != 32)
        throw fail();
    return raw;
}

QString host()
{
    return QString::fromLatin1(appStoreConnectHost);
}

} // namespace

// The key file is read again on each call, so a bad key shows up at the first request of every
// fetch. Seconds are truncated, so a now of 1000.9 gives an iat of 1000 and an exp of 2100.
QString AppStoreConnectConnector::makeToken(QSCore::Date now) const
{
    const auto key = readP256Key(m_privateKeyPEM);
    const qint64 issuedAt = qint64(std::trunc(now.unixSeconds()));
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("ES256")},
                             {QStringLiteral("kid"), m_keyID},
                             {QStringLiteral("typ"), QStringLiteral("JWT")}};
    const QJsonObject claims{{QStringLiteral("iss"), m_issuerID},
                             {QStringLiteral("iat"), issuedAt},
                             {QStringLiteral("exp"), issuedAt + tokenLifetime},
                             {QStringLiteral("aud"), QStringLiteral("appstoreconnect-v1")}};
    const QString input = signingInput(header, claims);
    // The signature covers the UTF-8 bytes of the signing input and is appended after a dot,
    // base64url-encoded.
    return input + u'.' + base64url(signES256(key.get(), input.toUtf8()));
}

// Only 200 counts as success here, since the reviews and the key check only read.
QJsonObject AppStoreConnectConnector::get(const QUrl& url, const QString& token) const
{
    ConnectorRequest request;
    request.method = "GET";
    request.url = url;
    request.timeout = requestTimeout;
    request.headers = {{"authorization", "Bearer " + token.toUtf8()}};
    const ConnectorReply reply = m_fetch(request);
    if (reply.status == 200)
        return ReplyJSON::parseObject(reply.body);
    if (reply.status == 401)
        throw ConnectorError::invalidCredentials(QString::fromLatin1(rejectedKeyText));
    if (reply.status == 403)
        throw ConnectorError::accessDenied(QString::fromLatin1(noReviewAccessText));
    throw ConnectorError::failed(QString::fromLatin1(errorStatusText).arg(reply.status));
}

// The reply is discarded: only a throw from makeToken or get reports a problem, and a one-app
// listing is enough to prove that the key is accepted.
void AppStoreConnectConnector::validate() const
{
    get(ServiceAddress::build(host(), QStringLiteral("/v1/apps"), {{QStringLiteral("limit"), QStringLiteral("1")}}),
        makeToken(QSCore::Date::now()));
}

QString AppStoreConnectConnector::appID(const QString& bundleID, const QString& token, bool withLimit,
                                        const Send& send) const
{
    // withLimit adds limit=1. In either case only the first app of the listing is used.
    ServiceAddress::QueryItems query{{QStringLiteral("filter[bundleId]"), bundleID}};
    if (withLimit)
        query.append({QStringLiteral("limit"), QStringLiteral("1")});
    const QList<QJsonObject> apps = items(send(ServiceAddress::build(host(), QStringLiteral("/v1/apps"), query), token));
    // An empty listing and an id that is not text both end in appNotFound, naming the bundle id.
    const auto id = apps.isEmpty() ? std::nullopt : ReplyJSON::text(apps.first().value(QLatin1String("id")));
    // The id goes into the paths of every later request: one that cannot stay
    // a single path segment would send them, with the token, elsewhere.
    if (!id || !ServiceAddress::pathSegment(*id))
        throw ConnectorError::appNotFound(QString::fromLatin1(notFoundText).arg(bundleID));
    return *id;
}

QList<QSCore::ReviewRecord> AppStoreConnectConnector::fetchReviews(const QString& bundleID) const
{
    // An empty bundle id throws before any key is read or any request is sent.
    if (bundleID.isEmpty())
        throw ConnectorError::missingIdentifier(QString::fromLatin1(missingBundleText));
    const QString token = makeToken(QSCore::Date::now());
    const QString app = appID(bundleID, token, true, [this](const QUrl& url, const QString& t) { return get(url, t); });

    // The dereference holds because appID only returns ids that pathSegment accepts.
    QUrl page = ServiceAddress::build(host(), QStringLiteral("/v1/apps/%1/customerReviews").arg(*ServiceAddress::pathSegment(app)),
                                      {{QStringLiteral("sort"), QStringLiteral("-createdDate")},
                                       {QStringLiteral("limit"), QStringLiteral("200")},
                                       {QStringLiteral("fields[customerReviews]"),
                                        QStringLiteral("rating,title,body,createdDate,territory")}});
    QList<QSCore::ReviewRecord> result;
    // count is the number of pages fetched. The loop stops after the third page, at a page with no
    // next link, or at a next link off the API host, and keeps what was read.
    for (int count = 1;; ++count) {
        const QJsonObject document = get(page, token);
        result += parse(document);
        const auto next = ReplyJSON::text(document.value(QLatin1String("links")).toObject().value(QLatin1String("next")));
        if (count == maxReviewPages || !next)
            break;
        // The token goes along with the next page: only to the API's own host.
        page = QUrl::fromEncoded(next->toUtf8(), QUrl::StrictMode);
        if (!ServiceAddress::isFollowable(page, host()))
            break;
    }
    return result;
}

// A resource without an id, an attributes object or a parseable createdDate is dropped. A missing
// title or body becomes empty, and rating and territory stay optional. The version slot is always
// empty for this source.
QList<QSCore::ReviewRecord> AppStoreConnectConnector::parse(const QJsonObject& page)
{
    using namespace ReplyJSON;
    QList<QSCore::ReviewRecord> result;
    for (const QJsonObject& resource : objects(page.value(QLatin1String("data")))) {
        const auto id = text(resource.value(QLatin1String("id")));
        const auto fields = object(resource.value(QLatin1String("attributes")));
        if (!id || !fields)
            continue;
        const auto created = text(fields->value(QLatin1String("createdDate")));
        const auto reviewedAt = created ? isoDate(*created) : std::nullopt;
        if (!reviewedAt)
            continue;
        result.append({*id, wholeNumber(fields->value(QLatin1String("rating"))),
                       text(fields->value(QLatin1String("title"))).value_or(QString()),
                       text(fields->value(QLatin1String("body"))).value_or(QString()), *reviewedAt, std::nullopt,
                       text(fields->value(QLatin1String("territory")))});
    }
    return result;
}

} // namespace QSConnectors
