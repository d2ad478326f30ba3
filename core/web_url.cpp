/*
 * Checks and normalizes links through UrlParts: webURL returns the input text unchanged,
 * comparableHost a lower-cased host.
 */
#include "web_url.h"

#include "core/url_parts.h"

namespace QSCore {

std::optional<QString> webURL(QStringView text)
{
    const auto parts = UrlParts::parse(text);
    if (!parts || !parts->scheme || !parts->host || parts->host->isEmpty())
        return std::nullopt;
    const QString scheme = parts->scheme->toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    return text.toString();
}

std::optional<QString> comparableHost(QStringView text)
{
    const auto parts = UrlParts::parse(text);
    if (!parts || !parts->host)
        return std::nullopt;
    QString host = parts->host->toLower();
    if (host.isEmpty())
        return std::nullopt;
    if (host.startsWith(u"www."))
        host.remove(0, 4);
    return host;
}

} // namespace QSCore
