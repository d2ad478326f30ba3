/*
 * User-facing labels for the two connection modes; a value outside the enum yields empty text.
 */
#include "connection_mode.h"

namespace QSCore {

QString displayName(ConnectionMode mode)
{
    switch (mode) {
    case ConnectionMode::plan: return QStringLiteral("Plan");
    case ConnectionMode::apiKey: return QStringLiteral("API key");
    }
    return {};
}

} // namespace QSCore
