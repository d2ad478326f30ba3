/*
 * Labels finding kinds and judges whether a finding rests only on sources marked unofficial.
 */
#include "finding.h"

namespace QSCore {

QString displayName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::goalLed: return QStringLiteral("Goal-led");
    case FindingKind::market: return QStringLiteral("Market change");
    case FindingKind::growth: return QStringLiteral("Growth");
    }
    return {};
}

bool Finding::isUnconfirmed() const
{
    if (sources.isEmpty())
        return false;
    // Any source whose isOfficial is not false keeps the finding confirmed; a finding with no
    // sources is never unconfirmed.
    for (const FindingSource& source : sources)
        if (source.isOfficial != false)
            return false;
    return true;
}

} // namespace QSCore
