#include "service_address.h"

namespace QSConnectors::ServiceAddress {

QString encoded(QStringView text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text.toString()));
}

std::optional<QString> pathSegment(QStringView text)
{
    if (text.isEmpty() || text == u"." || text == u"..")
        return std::nullopt;
    return encoded(text);
}

QUrl build(const QString& host, const QString& path, const QueryItems& query)
{
    QString text = QStringLiteral("https://") + host + path;
    for (qsizetype i = 0; i < query.size(); ++i)
        text += (i == 0 ? u'?' : u'&') + encoded(query[i].first) + u'=' + encoded(query[i].second);
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}

bool isFollowable(const QUrl& url, const QString& host)
{
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty() || url.host().isEmpty())
        return false;
    return host.isEmpty() || (url.host() == host && url.port(443) == 443);
}

} // namespace QSConnectors::ServiceAddress
