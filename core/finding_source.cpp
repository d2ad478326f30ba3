/*
 * Decides whether a link text is a web address.
 */
#include "finding_source.h"

namespace QSCore {

std::optional<UrlParts> webAddress(QStringView text)
{
    auto parts = UrlParts::parse(text);
    if (!parts)
        return std::nullopt;
    // A missing scheme becomes empty text and is refused like any scheme but http or https;
    // "HTTPS" passes once lowered.
    const QString scheme = parts->scheme.value_or(QString()).toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    if (!parts->host || parts->host->isEmpty())
        return std::nullopt;
    return parts;
}

} // namespace QSCore
