#include "research_finding.h"

#include "core/url_parts.h"

namespace Quillstar {

bool ResearchFinding::usableURL(const QString& text)
{
    return QSCore::usableURL(text);
}

} // namespace Quillstar
