/*
 * Gives the sentence for each campaign link error and builds tagged links. `make` checks the
 * destination, trims the values and refuses an address that already has utm tags. It then appends
 * percent-encoded utm pairs after any existing query and rebuilds the address text.
 */
#include "campaign_link.h"

#include "core/url_parts.h"

#include <QStringList>

namespace Quillstar {

QString description(CampaignLinkError error)
{
    switch (error) {
    case CampaignLinkError::invalidURL:
        return QStringLiteral("Enter an http or https address without credentials.");
    case CampaignLinkError::missingValues:
        return QStringLiteral("Enter a source and campaign.");
    case CampaignLinkError::existingTags:
        return QStringLiteral("The address already has campaign tags. Remove them before creating a new link.");
    }
    return {};
}

namespace CampaignLink {

namespace {

// Query characters less "&=+?#%": everything else is percent-encoded byte by byte.
QString encodeValue(const QString& value)
{
    // Characters left as they are; letters, digits and "-._~" are kept as well. Example: "spring
    // sale&more" becomes "spring%20sale%26more".
    static const QByteArray keep = "!$'()*,-./:;@_~";
    return QString::fromLatin1(value.toUtf8().toPercentEncoding(keep));
}

} // namespace

QString make(const QString& destination, const QString& source, const QString& medium, const QString& campaign)
{
    if (!QSCore::usableURL(destination))
        throw CampaignLinkError::invalidURL;
    auto parts = QSCore::UrlParts::parse(destination);
    if (!parts)
        throw CampaignLinkError::invalidURL;

    const QString trimmedSource = source.trimmed();
    const QString trimmedMedium = medium.trimmed();
    const QString trimmedCampaign = campaign.trimmed();
    // Medium alone may be empty; its pair is then left out.
    if (trimmedSource.isEmpty() || trimmedCampaign.isEmpty())
        throw CampaignLinkError::missingValues;

    for (const QString& name : parts->queryItemNames()) {
        // Compared in lower case, so "UTM_Source" also counts as an existing tag.
        const QString lower = name.toLower();
        if (lower == u"utm_source" || lower == u"utm_medium" || lower == u"utm_campaign")
            throw CampaignLinkError::existingTags;
    }

    QStringList query;
    // An existing query is kept as written, ahead of the new pairs: "ref=a" with source "news" and
    // campaign "launch" becomes "ref=a&utm_source=news&utm_campaign=launch".
    if (parts->query && !parts->query->isEmpty())
        query.append(*parts->query);
    query.append(QStringLiteral("utm_source=") + encodeValue(trimmedSource));
    if (!trimmedMedium.isEmpty())
        query.append(QStringLiteral("utm_medium=") + encodeValue(trimmedMedium));
    query.append(QStringLiteral("utm_campaign=") + encodeValue(trimmedCampaign));
    parts->query = query.join(QLatin1Char('&'));
    return parts->text();
}

} // namespace CampaignLink

} // namespace Quillstar
