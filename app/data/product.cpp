/*
 * Checks and normalises typed link addresses, names well-known store pages from their hosts, and
 * filters a product's links to those whose address normalises, filling in a label for each.
 */
#include "product.h"

#include "core/url_parts.h"

namespace Quillstar {

namespace {

bool hasWhiteSpace(const QString& text)
{
    for (QChar c : text)
        if (c.isSpace())
            return true;
    return false;
}

} // namespace

std::optional<QString> ProductLink::normalized(const QString& text)
{
    QString candidate = text.trimmed();
    // Any inner white space rejects the text, so "my app.com" gives nothing rather than a broken
    // address.
    if (candidate.isEmpty() || hasWhiteSpace(candidate))
        return std::nullopt;
    const auto parts = QSCore::UrlParts::parse(candidate);
    if (!parts || !parts->scheme)
        candidate.prepend(QLatin1String("https://"));
    if (!QSCore::usableURL(candidate))
        return std::nullopt;
    const auto checked = QSCore::UrlParts::parse(candidate);
    if (!checked || !checked->host || !checked->host->contains(QLatin1Char('.')))
        return std::nullopt;
    return candidate;
}

std::optional<QString> ProductLink::guessLabel(const QString& text)
{
    const auto address = normalized(text);
    if (!address)
        return std::nullopt;
    // normalized only returns addresses whose parse has a host, so these dereferences hold.
    const QString host = QSCore::UrlParts::parse(*address)->host->toLower();
    if (host == u"apps.apple.com" || host == u"itunes.apple.com") {
        // Looks at the raw text rather than the address; normalising only trims and prefixes, so
        // both hold the same path.
        const bool mac = text.contains(QLatin1String("/mac/")) || text.contains(QLatin1String("mt=12"));
        return mac ? QStringLiteral("Mac App Store") : QStringLiteral("App Store");
    }
    if (host == u"play.google.com")
        return QStringLiteral("Google Play");
    // endsWith also matches subdomains such as store.steampowered.com.
    if (host.endsWith(QLatin1String("steampowered.com")))
        return QStringLiteral("Steam");
    return std::nullopt;
}

QList<ProductLink> Product::usableLinks() const
{
    QList<ProductLink> result;
    if (!links)
        return result;
    for (const ProductLink& link : *links) {
        const auto address = ProductLink::normalized(link.url);
        if (!address)
            continue;
        QString label = link.label.trimmed();
        // A blank or all-space label becomes the guessed store name, or "Link"; the result keeps
        // the link's id but carries the normalised address.
        if (label.isEmpty())
            label = ProductLink::guessLabel(*address).value_or(QStringLiteral("Link"));
        result.append({link.id, label, *address});
    }
    return result;
}

} // namespace Quillstar
