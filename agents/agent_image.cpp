/*
 * Picks a picture file's extension from its media type.
 */
#include "agent_image.h"

namespace QSAgents {

QString AgentImage::fileExtension() const
{
    return mediaType == QLatin1StringView("image/png") ? QStringLiteral("png") : QStringLiteral("jpg");
}

} // namespace QSAgents
