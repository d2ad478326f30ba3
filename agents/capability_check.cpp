/*
 * Refuses a job before any request is sent when the connection's provider or model lacks something
 * the job asks for.
 */
#include "capability_check.h"

namespace QSAgents {

namespace {

constexpr auto noWebSearch = "%1 can't search the web, which this job needs. Turn on another AI connection for it.";
constexpr auto noScreenshots = "%1's %2 model can't read screenshots, which this job needs.";

} // namespace

std::optional<AgentError> checkCapabilities(const AgentRequest& request, const QSCore::AIConnection& connection)
{
    const QString name = QSCore::displayName(connection.provider);
    // The web is checked before images, so a job that needs both, on a connection that has
    // neither, reports only the missing web search.
    if (request.webAccess && !QSCore::searchesWeb(connection.provider))
        return AgentError::notConfigured(QString::fromLatin1(noWebSearch).arg(name));
    if (!request.images.isEmpty() && !QSCore::readsImages(connection.provider, connection.model))
        return AgentError::notConfigured(QString::fromLatin1(noScreenshots).arg(name, connection.model));
    return std::nullopt;
}

} // namespace QSAgents
