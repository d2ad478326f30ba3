/*
 * Display labels for the three severities, from least to most; any other value gives an empty
 * string.
 */
#include "experience_severity.h"

namespace QSCore {

QString displayName(ExperienceSeverity severity)
{
    switch (severity) {
    case ExperienceSeverity::minor: return QStringLiteral("Minor");
    case ExperienceSeverity::moderate: return QStringLiteral("Moderate");
    case ExperienceSeverity::severe: return QStringLiteral("Severe");
    }
    return {};
}

} // namespace QSCore
