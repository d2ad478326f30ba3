#include "service_address.h"

namespace QSConnectors::ServiceAddress {

namespace {

QUrl parsed(const QString& host, const QString& encodedPathAndQuery)
{
    return QUrl::fromEncoded((QStringLiteral("https://") + host + encodedPathAndQuery).toLatin1(), QUrl::StrictMode);
}

// The request line QHttpNetworkRequest::uri writes for `url`, its path
// normalised or as it is.
QByteArray requestTarget(const QUrl& url, bool normalised)
{
    QUrl::FormattingOptions options = QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveUserInfo
        | QUrl::RemoveFragment | QUrl::FullyEncoded;
    if (normalised)
        options |= QUrl::NormalizePathSegments;
    return url.toEncoded(options);
}

} // namespace

QString encoded(QStringView text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text.toString()));
}

std::optional<QString> pathSegment(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    QString segment = encoded(text);
    // Qt's normalisation treats a segment by the slashes around it and by
    // whether it comes first, between two others or last: each place is tried.
    static const std::pair<const char*, const char*> places[] = {
        {"/", ""}, {"/", "/"}, {"/", "/b"}, {"/a/", ""}, {"/a/", "/"}, {"/a/", "/b"},
    };
    for (const auto& [before, after] : places)
        if (!reachesAsWritten(parsed(QStringLiteral("service.invalid"),
                                     QLatin1String(before) + segment + QLatin1String(after))))
            return std::nullopt;
    return segment;
}

QUrl build(const QString& host, const QString& path, const QueryItems& query)
{
    QString text = path;
    for (qsizetype i = 0; i < query.size(); ++i)
        text += (i == 0 ? u'?' : u'&') + encoded(query[i].first) + u'=' + encoded(query[i].second);
    QUrl url = parsed(host, text);
    // A request for an address the request line rewrites would go, with
    // whatever it carries, somewhere else on the host.
    return reachesAsWritten(url) ? url : QUrl();
}

bool reachesAsWritten(const QUrl& url)
{
    return url.isValid() && requestTarget(url, true) == requestTarget(url, false);
}

bool isFollowable(const QUrl& url, const QString& host)
{
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty() || url.host().isEmpty())
        return false;
    return host.isEmpty() || (url.host() == host && url.port(443) == 443);
}

} // namespace QSConnectors::ServiceAddress
