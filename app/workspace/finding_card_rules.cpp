/*
 * Turns a finding into the plain values its card shows: the status chip text, the source link
 * titled by its host, and accessible names that pair an action or the menu with the finding's
 * name.
 */
#include "finding_card_rules.h"

#include "core/url_parts.h"

namespace Quillstar::FindingCardRules {

std::optional<QString> statusChip(ResearchStatus status)
{
    // A finding still to review shows no chip; every other status shows its title.
    if (status == ResearchStatus::new_)
        return std::nullopt;
    return researchStatusTitle(status);
}

std::optional<SourceLink> sourceLink(const ResearchFinding& finding)
{
    if (!ResearchFinding::usableURL(finding.sourceURL))
        return std::nullopt;
    const auto parts = QSCore::UrlParts::parse(finding.sourceURL);
    // A failed parse or an address without a host leaves the host empty, so the link falls back to
    // the "Open source" title.
    const QString host = parts && parts->host ? QSCore::percentDecoded(*parts->host) : QString();
    return SourceLink{finding.sourceURL, host.isEmpty() ? QString(openSourceTitle) : host};
}

QString accessibleName(const QString& action, const QString& name)
{
    return action + QStringLiteral(": ") + name;
}

QString menuAccessibleName(const QString& name)
{
    return QStringLiteral("More actions for ") + name;
}

} // namespace Quillstar::FindingCardRules
