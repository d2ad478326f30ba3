/*
 * Gives each research status its display text and passes the usable-link test through to the
 * shared library.
 */
#include "research_finding.h"

#include "core/url_parts.h"

namespace Quillstar {

QString researchStatusTitle(ResearchStatus status)
{
    switch (status) {
    case ResearchStatus::new_:
        return QStringLiteral("To review");
    case ResearchStatus::planned:
        return QStringLiteral("Selected for plan");
    case ResearchStatus::later:
        return QStringLiteral("Consider later");
    case ResearchStatus::notRelevant:
        return QStringLiteral("Not relevant");
    }
    // Reached only by a value outside the four enumerators, such as a cast integer, and then gives
    // an empty title.
    return {};
}

bool ResearchFinding::usableURL(const QString& text)
{
    return QSCore::usableURL(text);
}

} // namespace Quillstar
