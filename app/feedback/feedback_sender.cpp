#include "feedback_sender.h"

#include "core/json_codec.h"
#include "data/info_list.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>

namespace Quillstar {

namespace {

// Both exchanges go to the endpoint uncached, never leave its site, and give
// up after the time-out.
QNetworkRequest endpointRequest(const QUrl& endpoint, std::chrono::milliseconds timeout)
{
    QNetworkRequest request(endpoint);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(int(timeout.count()));
    request.setRawHeader(FeedbackSender::appHeader, "1");
    return request;
}

const QString tokenKey = QStringLiteral("token");
const QString kindKey = QStringLiteral("kind");
const QString messageKey = QStringLiteral("message");
const QString emailKey = QStringLiteral("email");
const QString versionKey = QStringLiteral("version");
const QString systemKey = QStringLiteral("system");
const QString okKey = QStringLiteral("ok");
const QString referenceKey = QStringLiteral("reference");
const QString errorKey = QStringLiteral("error");
const QString unknownVersion = QStringLiteral("?");
const QString mailSubjectLeadIn = QStringLiteral("Quillstar ");
const QString mailSignatureLeadIn = QStringLiteral("\n\nQuillstar ");

// The endpoint answers with a few short JSON members; anything far larger is
// not its answer and is not kept in memory.
constexpr qint64 maxReplyBytes = 1'000'000;

// Qt reports HTTP error statuses as reply errors, yet such a reply carries a
// complete body, and only the body decides. Everything else (no connection,
// a time-out, a refused redirect, an answer cut off) means no answer at all.
bool answered(const QNetworkReply& reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return true;
    // Qt reports every HTTP error status as an error of 100 or more; those are
    // answers all the same (their body decides). Below 100 the exchange itself
    // failed: no connection, a time-out, a cut-off reply.
    return int(error) >= 100 && reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

std::optional<QJsonObject> jsonObject(const QByteArray& body, bool* isJson)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    *isJson = error.error == QJsonParseError::NoError;
    if (!*isJson || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

QUrl FeedbackSender::productionBase()
{
    QUrl base;
    base.setScheme(QStringLiteral("https"));
    base.setHost(InfoList::main().feedbackHost);
    return base;
}

FeedbackSender::FeedbackSender(QNetworkAccessManager* network, const QUrl& base, std::chrono::milliseconds timeout)
    : m_network(network), m_endpoint(base), m_timeout(timeout)
{
    m_endpoint.setPath(QString::fromLatin1(endpointPath));
}

QString FeedbackSender::appVersion()
{
    const QString& version = InfoList::main().version;
    // This build carries no build number of its own.
    const QString build;
    return (version.isEmpty() ? unknownVersion : version) + QStringLiteral(" (") + (build.isEmpty() ? unknownVersion : build)
        + QLatin1Char(')');
}

QString FeedbackSender::system()
{
    return QSysInfo::prettyProductName();
}

QByteArray FeedbackSender::body(const QString& token, FeedbackKind kind, const QString& message, const QString& email)
{
    const QJsonObject object{
        {tokenKey, token},
        {kindKey, rawValue(kind)},
        {messageKey, message},
        {emailKey, email.trimmed()},
        {versionKey, appVersion()},
        {systemKey, system()},
    };
    return QSCore::Json::serialize(object, QSCore::Json::Format::Compact);
}

void FeedbackSender::token(QObject* context, Done done) const
{
    if (!m_network) {
        done(FeedbackError::unreachable());
        return;
    }
    QNetworkRequest request = endpointRequest(m_endpoint, m_timeout);
    exchange(m_network->get(request), context, [done = std::move(done)](bool answered, const QByteArray& body) {
        if (!answered)
            return done(FeedbackError::unreachable());
        bool isJson = false;
        const auto object = jsonObject(body, &isJson);
        if (!isJson)
            return done(FeedbackError::unreachable());
        const QJsonValue token = object ? object->value(tokenKey) : QJsonValue();
        if (!token.isString())
            return done(FeedbackError::noToken());
        done(token.toString());
    });
}

void FeedbackSender::send(const QString& token, FeedbackKind kind, const QString& message, const QString& email,
                          QObject* context, Done done) const
{
    if (!m_network) {
        done(FeedbackError::unreachable());
        return;
    }
    QNetworkRequest request = endpointRequest(m_endpoint, m_timeout);
    request.setRawHeader("Content-Type", "application/json");
    const QByteArray payload = body(token, kind, message, email);
    exchange(m_network->post(request, payload), context, [done = std::move(done)](bool answered, const QByteArray& body) {
        if (!answered)
            return done(FeedbackError::unreachable());
        bool isJson = false;
        const auto object = jsonObject(body, &isJson).value_or(QJsonObject());
        if (object.value(okKey) == QJsonValue(true)) {
            const QJsonValue reference = object.value(referenceKey);
            return done(reference.isString() ? reference.toString() : QString());
        }
        const QJsonValue error = object.value(errorKey);
        if (error.isString())
            return done(FeedbackError::rejected(error.toString()));
        done(FeedbackError::notSent());
    });
}

void FeedbackSender::exchange(QNetworkReply* reply, QObject* context,
                              std::function<void(bool answered, const QByteArray& body)> done) const
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxReplyBytes)
            reply->abort();
    });
    // The reply goes away when it ends, also when nobody waits for it any more.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        const bool ok = answered(*reply);
        done(ok, ok ? reply->readAll() : QByteArray());
    });
}

QString FeedbackSender::mailSubject(FeedbackKind kind)
{
    return mailSubjectLeadIn + title(kind).toLower();
}

QString FeedbackSender::mailText(const QString& message)
{
    return message + mailSignatureLeadIn + appVersion() + QStringLiteral(", ") + system();
}

QUrl FeedbackSender::mailURL(FeedbackKind kind, const QString& message)
{
    // Mail links carry line breaks as CR LF.
    QString text = mailText(message);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    QByteArray link = "mailto:";
    link += QUrl::toPercentEncoding(InfoList::main().supportEmail, "@");
    link += "?subject=";
    link += QUrl::toPercentEncoding(mailSubject(kind));
    link += "&body=";
    link += QUrl::toPercentEncoding(text);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

bool FeedbackSender::email(FeedbackKind kind, const QString& message, const OpenURL& open)
{
    const QUrl link = mailURL(kind, message);
    return link.isValid() && open(link);
}

} // namespace Quillstar
